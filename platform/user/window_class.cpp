// Window classes: registered by name, looked up without regard to case.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <optional>
#include <string_view>

#include "platform/gdi/picture16.h"
#include "platform/kernel/resources.h"
#include "platform/user/user.h"
#include "platform/user/window_store.h"

namespace vez {
namespace {

// The key under which names are stored and compared. A null name folds to an empty key, and the
// unsigned char parameter keeps tolower defined for characters above 127.
std::string FoldCase(const char* name) {
  std::string key(name ? name : "");
  std::transform(key.begin(), key.end(), key.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return key;
}

struct ClassTable {
  std::map<std::string, std::shared_ptr<WindowClass>> by_name;
  ATOM next_atom = 0xC000;  // the range the window system gives registered names
};

ClassTable& classes() {
  static ClassTable t;
  return t;
}

}  // namespace

// The shared pointer keeps the class record alive for its holder even if the name is unregistered
// meanwhile.
std::shared_ptr<WindowClass> FindClass(const char* name) {
  if (!name) return nullptr;
  auto& table = classes().by_name;
  auto it = table.find(FoldCase(name));
  return it == table.end() ? nullptr : it->second;
}

ATOM RegisterClass(const WNDCLASS* wc) {
  if (!wc || !wc->lpfnWndProc || !wc->lpszClassName || !*wc->lpszClassName) return 0;
  if (wc->cbWndExtra < 0 || wc->cbClsExtra < 0) return 0;
  ClassTable& t = classes();
  std::string key = FoldCase(wc->lpszClassName);
  if (t.by_name.count(key)) return 0;
  auto cls = std::make_shared<WindowClass>();
  cls->atom = t.next_atom;
  // After 0xFFFF the counter returns to 0xC000, so it never reaches 0, the failure result.
  t.next_atom = t.next_atom == 0xFFFF ? 0xC000 : static_cast<ATOM>(t.next_atom + 1);
  cls->name = wc->lpszClassName;
  cls->menu_name = wc->lpszMenuName ? wc->lpszMenuName : "";
  cls->wc = *wc;
  // The copied record still points at the caller's strings; these two lines point it at the
  // class's own copies, so the caller may free its buffers. The copies must not change afterwards.
  cls->wc.lpszClassName = cls->name.c_str();
  cls->wc.lpszMenuName = wc->lpszMenuName ? cls->menu_name.c_str() : nullptr;
  t.by_name[key] = cls;
  return cls->atom;
}

BOOL UnregisterClass(const char* class_name, HINSTANCE) {
  ClassTable& t = classes();
  auto it = t.by_name.find(FoldCase(class_name));
  if (it == t.by_name.end() || it->second->window_count > 0) return false;
  t.by_name.erase(it);
  return true;
}

// The name pointers in the result point into the class record and are valid only as long as it
// lives.
BOOL GetClassInfo(HINSTANCE, const char* class_name, WNDCLASS* out) {
  std::shared_ptr<WindowClass> cls = FindClass(class_name);
  if (!cls || !out) return false;
  *out = cls->wc;
  return true;
}

HICON LoadIcon(HINSTANCE instance, const char* name) {
  if (!name) return 0;
  const std::optional<std::string_view> picture = FindResourceData(instance, rtIcon, name);
  if (!picture || !IsPicture16(*picture)) return 0;  // a handle names a sound picture; no pixels are needed
  static std::map<std::pair<HINSTANCE, std::string>, HICON> icons;
  auto key = std::make_pair(instance, FoldCase(name));
  auto it = icons.find(key);
  if (it == icons.end()) {
    // Handles count up from 1, since 0 means no icon. Entries are never erased, so a handle stays
    // unique and the same instance and name, in whatever case, give the same one.
    it = icons.emplace(key, static_cast<HICON>(icons.size() + 1)).first;
  }
  return it->second;
}

int GetClassName(HWND hwnd, char* out, int max_count) {
  Window* w = FindWindowRecord(hwnd);
  if (!w || !out || max_count <= 0) return 0;
  // One place is kept for the terminator: "Button" with max_count 4 gives "But" and returns 3.
  std::size_t n = std::min(w->cls->name.size(), static_cast<std::size_t>(max_count - 1));
  std::memcpy(out, w->cls->name.data(), n);
  out[n] = '\0';
  return static_cast<int>(n);
}

bool IsClass(HWND hwnd, const char* class_name) {
  Window* w = FindWindowRecord(hwnd);
  return w != nullptr && class_name != nullptr && FoldCase(w->cls->name.c_str()) == FoldCase(class_name);
}

}  // namespace vez
