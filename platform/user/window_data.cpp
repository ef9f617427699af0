// What a window carries: its procedure, styles, extra bytes, text,
// properties, and its place among parents, children and owners.
#include <algorithm>
#include <cstring>
#include <strings.h>

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "platform/user/window_store.h"

namespace vez {
namespace {

// Compares by subtracting from the size, so a large index cannot overflow a sum. With 8 extra
// bytes a 4-byte value fits at index 4 but not at 5.
template <typename T>
bool ExtraFits(const Window& w, int index) {
  return index >= 0 && static_cast<std::size_t>(index) <= w.extra.size() &&
         sizeof(T) <= w.extra.size() - static_cast<std::size_t>(index);
}

// Copies with memcpy because an index need not be aligned for T. An unknown window or an index out
// of range reads as 0.
template <typename T>
T ReadExtra(HWND hwnd, int index) {
  Window* w = FindWindowRecord(hwnd);
  if (!w || !ExtraFits<T>(*w, index)) return 0;
  T value;
  std::memcpy(&value, w->extra.data() + index, sizeof(T));
  return value;
}

// Returns the value it replaced; 0 can also mean that nothing was written.
template <typename T>
T WriteExtra(HWND hwnd, int index, T value) {
  Window* w = FindWindowRecord(hwnd);
  if (!w || !ExtraFits<T>(*w, index)) return 0;
  T old;
  std::memcpy(&old, w->extra.data() + index, sizeof(T));
  std::memcpy(w->extra.data() + index, &value, sizeof(T));
  return old;
}

// Gives props.end() when the name is missing. The name must not be null, which callers check
// first.
auto FindProp(Window& w, const char* name) {
  return std::find_if(w.props.begin(), w.props.end(), [name](const auto& p) {
    return strcasecmp(p.first.c_str(), name) == 0;
  });
}

// Looks in the parent's child list for a child, and in the top-level list for any other window.
HWND Sibling(const Window& w, UINT relation) {
  const std::vector<HWND>* list = &TopLevelWindows();
  if (w.IsChild()) {
    Window* parent = FindWindowRecord(w.parent);
    if (!parent) return 0;
    list = &parent->children;
  }
  if (list->empty()) return 0;
  auto it = std::find(list->begin(), list->end(), w.handle);
  switch (relation) {
    case GW_HWNDFIRST: return list->front();
    case GW_HWNDLAST: return list->back();
    // The end test comes first because stepping past end() is undefined.
    case GW_HWNDNEXT: return (it == list->end() || it + 1 == list->end()) ? 0 : *(it + 1);
    case GW_HWNDPREV: return (it == list->begin() || it == list->end()) ? 0 : *(it - 1);
    default: return 0;
  }
}

bool EnumTree(const std::vector<HWND>& list, WNDENUMPROC fn, LPARAM data) {
  std::vector<HWND> copy = list;  // the callback may create or destroy windows
  for (HWND h : copy) {
    Window* w = FindWindowRecord(h);
    if (!w) continue;
    // Copied before the callback, which may destroy h and its record with it. A window gone before
    // its turn is skipped together with its children.
    std::vector<HWND> kids = w->children;
    if (!fn(h, data)) return false;
    // A false from any depth ends the whole walk.
    if (!EnumTree(kids, fn, data)) return false;
  }
  return true;
}

}  // namespace

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
  Window* w = FindWindowRecord(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HINSTANCE: return w->instance;
    case GWL_HWNDPARENT: return w->IsChild() ? w->parent : w->owner;
    case GWL_ID: return w->id;
    case GWL_STYLE: return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(w->ex_style);
    case GWL_USERDATA: return w->user_data;
    default: return ReadExtra<LONG_PTR>(hwnd, index);
  }
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
  Window* w = FindWindowRecord(hwnd);
  if (!w) return 0;
  // Read before the switch overwrites it. For extra bytes this value is dropped and WriteExtra
  // returns its own.
  LONG_PTR old = GetWindowLongPtr(hwnd, index);
  switch (index) {
    case GWL_WNDPROC:
      if (value == 0) return 0;  // a window without a procedure could not answer
      w->proc = reinterpret_cast<WNDPROC>(value);
      break;
    case GWL_HINSTANCE: w->instance = static_cast<HINSTANCE>(value); break;
    case GWL_HWNDPARENT:
      // Only an owner changes here; for a child the call leaves the parent as it is and returns
      // it.
      if (!w->IsChild()) w->owner = static_cast<HWND>(value);
      break;
    case GWL_ID: w->id = static_cast<int>(value); break;
    case GWL_STYLE: w->style = static_cast<DWORD>(value); break;
    case GWL_EXSTYLE: w->ex_style = static_cast<DWORD>(value); break;
    case GWL_USERDATA: w->user_data = value; break;
    default: return WriteExtra<LONG_PTR>(hwnd, index, value);
  }
  return old;
}

// Negative indices go to the named fields. Others read 4 bytes, where GetWindowLongPtr would read
// a pointer-sized value at the same index.
LONG GetWindowLong(HWND hwnd, int index) {
  if (index < 0) return static_cast<LONG>(GetWindowLongPtr(hwnd, index));
  return ReadExtra<LONG>(hwnd, index);
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
  if (index < 0) {
    // A procedure does not fit in 32 bits; it is set with SetWindowLongPtr.
    if (index == GWL_WNDPROC) return 0;
    // The value is sign-extended on the way in, and the old one is cut to 32 bits on the way out.
    return static_cast<LONG>(SetWindowLongPtr(hwnd, index, value));
  }
  return WriteExtra<LONG>(hwnd, index, value);
}

// Only these three fields can be read as words. Any other negative index fails the range check in
// ReadExtra and gives 0.
WORD GetWindowWord(HWND hwnd, int index) {
  if (index == GWL_ID || index == GWL_HWNDPARENT || index == GWL_HINSTANCE) {
    return static_cast<WORD>(GetWindowLongPtr(hwnd, index));
  }
  return ReadExtra<WORD>(hwnd, index);
}

WORD SetWindowWord(HWND hwnd, int index, WORD value) {
  if (index == GWL_ID || index == GWL_HWNDPARENT || index == GWL_HINSTANCE) {
    return static_cast<WORD>(SetWindowLongPtr(hwnd, index, value));
  }
  return WriteExtra<WORD>(hwnd, index, value);
}

// Goes through WM_SETTEXT, so the window's procedure decides what happens to the text; a null text
// is sent as an empty one.
BOOL SetWindowText(HWND hwnd, const char* text) {
  if (!IsLocalWindow(hwnd)) return false;
  return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) != 0;
}

int GetWindowText(HWND hwnd, char* out, int max_count) {
  if (!out || max_count <= 0) return 0;
  // Terminated first, so the caller has an empty string even when the window is not local.
  out[0] = '\0';
  if (!IsLocalWindow(hwnd)) return 0;
  return static_cast<int>(
      SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(std::min(max_count, 0xFFFF)),
                  reinterpret_cast<LPARAM>(out)));
}

int GetWindowTextLength(HWND hwnd) {
  if (!IsLocalWindow(hwnd)) return 0;
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

std::string WindowText(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  return w ? w->text : std::string();
}

HFONT WindowFont(HWND hwnd) {
  const HFONT f = hwnd != 0 ? static_cast<HFONT>(SendMessage(hwnd, WM_GETFONT, 0, 0)) : 0;
  // An answer of 0 or a handle that is no longer a GDI object falls back to the system font.
  return IsGdiObject(f) ? f : GetStockObject(SYSTEM_FONT);
}

// Replaces the value of an existing name, so a name occurs once. A stored 0 looks the same to
// GetProp as a missing property.
BOOL SetProp(HWND hwnd, const char* name, HANDLE value) {
  Window* w = FindWindowRecord(hwnd);
  if (!w || !name) return false;
  auto it = FindProp(*w, name);
  if (it != w->props.end()) {
    it->second = value;
  } else {
    w->props.emplace_back(name, value);
  }
  return true;
}

HANDLE GetProp(HWND hwnd, const char* name) {
  Window* w = FindWindowRecord(hwnd);
  if (!w || !name) return 0;
  auto it = FindProp(*w, name);
  return it == w->props.end() ? 0 : it->second;
}

HANDLE RemoveProp(HWND hwnd, const char* name) {
  Window* w = FindWindowRecord(hwnd);
  if (!w || !name) return 0;
  auto it = FindProp(*w, name);
  if (it == w->props.end()) return 0;
  HANDLE value = it->second;
  w->props.erase(it);
  return value;
}

HWND GetParent(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  if (!w) return 0;
  return w->IsChild() ? w->parent : w->owner;
}

HWND GetWindow(HWND hwnd, UINT relation) {
  Window* w = FindWindowRecord(hwnd);
  if (!w) return 0;
  // A child has no owner, so this gives 0 where GetParent would give its parent.
  if (relation == GW_OWNER) return w->IsChild() ? 0 : w->owner;
  if (relation == GW_CHILD) return w->children.empty() ? 0 : w->children.front();
  return Sibling(*w, relation);
}

// Climbs from hwnd through its parents and stops at the first window that is not a child, so
// owners do not count. A window is not its own child.
BOOL IsChild(HWND parent, HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  while (w && w->IsChild()) {
    if (w->parent == parent) return true;
    w = FindWindowRecord(w->parent);
  }
  return false;
}

// Control ids are 16-bit values: -4 and 0xFFFC name the same control.
HWND GetDlgItem(HWND parent, int id) {
  Window* w = FindWindowRecord(parent);
  if (!w) return 0;
  const WORD wanted = static_cast<WORD>(id);
  // Searches direct children only; when ids repeat, the first in the list wins.
  for (HWND kid : w->children) {
    Window* k = FindWindowRecord(kid);
    if (k && static_cast<WORD>(k->id) == wanted) return kid;
  }
  return 0;
}

int GetDlgCtrlID(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  // The id counts as a control id only for a child; other windows give 0.
  return w && w->IsChild() ? w->id : 0;
}

HWND GetTopWindow(HWND parent) {
  if (parent == 0) return TopLevelWindows().empty() ? 0 : TopLevelWindows().front();
  return GetWindow(parent, GW_CHILD);
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC fn, LPARAM data) {
  Window* w = FindWindowRecord(parent);
  if (!w || !fn) return false;
  return EnumTree(w->children, fn, data);
}

BOOL EnumWindows(WNDENUMPROC fn, LPARAM data) {
  if (!fn) return false;
  // Walks a copy because the callback may create or destroy windows; the IsLocalWindow test below
  // skips those destroyed meanwhile. Children are not visited.
  std::vector<HWND> copy = TopLevelWindows();
  for (HWND h : copy) {
    if (IsLocalWindow(h) && !fn(h, data)) return false;
  }
  return true;
}

}  // namespace vez
