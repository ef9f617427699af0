// The handle table, the local handle allocator and the hook registry.
#include "platform/user/window_store.h"

#include <algorithm>
#include <unordered_map>

namespace vez {
namespace {

// Handles 0 and 1 are "no window" and HWND_BOTTOM; 0xFFFF is kept free for
// "every window".
constexpr HWND kFirstHandle = 2;
constexpr HWND kLastHandle = 0xFFFE;

// Windows are held by unique_ptr, so a Window keeps its address when the map rehashes, and
// pointers from FindWindowRecord stay good until that record is erased. The hooks, sources, link
// and painting are plain pointers that are not owned here: each must outlive its registration.
struct Store {
  std::unordered_map<HWND, std::unique_ptr<Window>> windows;
  std::vector<HWND> top_level;
  std::vector<HWND> all;  // creation order
  HWND next_local = kFirstHandle;
  std::vector<DisplayHook*> display_hooks;
  std::vector<EventSource*> sources;
  WindowLink* link = nullptr;
  DefaultPainting* painting = nullptr;
};

// Built on the first call, so other static initialisers can already use it.
Store& store() {
  static Store s;
  return s;
}

// Local handles go round the whole range before one is used again, so a
// stale handle rarely names a new window.
HWND AllocateLocalHandle() {
  Store& s = store();
  // One try per handle in the range: 0xFFFE - 2 + 1 = 65533. A full table therefore ends the loop,
  // and the result is 0.
  for (int tries = kLastHandle - kFirstHandle + 1; tries > 0; --tries) {
    HWND h = s.next_local;
    // Moves on even when h turns out to be taken; after 0xFFFE comes 2 again.
    s.next_local = h >= kLastHandle ? kFirstHandle : static_cast<HWND>(h + 1);
    if (!s.windows.count(h)) return h;
  }
  return 0;
}

template <typename T>
void AddOnce(std::vector<T*>& list, T* item) {
  // Null and repeated items are dropped, so a hook registered twice is called once and one removal
  // is enough.
  if (item && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <typename T>
void RemoveItem(std::vector<T*>& list, T* item) {
  // Keeps the order of the remaining items; an item that is not listed changes nothing.
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

Window* FindWindowRecord(HWND hwnd) {
  if (hwnd == 0) return nullptr;
  auto& windows = store().windows;
  auto it = windows.find(hwnd);
  return it == windows.end() ? nullptr : it->second.get();
}

std::vector<HWND>& TopLevelWindows() { return store().top_level; }
const std::vector<HWND>& AllWindowHandles() { return store().all; }

HWND AllocateWindowHandle() {
  Store& s = store();
  if (s.link) {
    HWND h = s.link->AllocateHandle();
    // A link that hands out a handle this process already uses is broken;
    // refuse rather than overwrite a window.
    if (h != 0 && (h < kFirstHandle || h > kLastHandle || s.windows.count(h))) return 0;
    return h;
  }
  return AllocateLocalHandle();
}

// Local handles need no release: AllocateLocalHandle looks in the table, so erasing the record
// frees the handle.
void ReleaseWindowHandle(HWND hwnd) {
  if (WindowLink* link = store().link) link->ReleaseHandle(hwnd);
}

// hwnd must not be in the table yet: a second insert would destroy the first Window and list the
// handle twice in all. top_level is left alone here, though EraseWindowRecord clears the handle
// from it.
Window& InsertWindowRecord(HWND hwnd) {
  Store& s = store();
  auto w = std::make_unique<Window>();
  w->handle = hwnd;
  // Taken before the move; only the unique_ptr moves, so the reference stays valid.
  Window& ref = *w;
  s.windows[hwnd] = std::move(w);
  s.all.push_back(hwnd);
  return ref;
}

// Destroys the Window, so pointers and references to it dangle afterwards. The children list of
// its parent is not touched.
void EraseWindowRecord(HWND hwnd) {
  Store& s = store();
  s.windows.erase(hwnd);
  s.all.erase(std::remove(s.all.begin(), s.all.end(), hwnd), s.all.end());
  s.top_level.erase(std::remove(s.top_level.begin(), s.top_level.end(), hwnd), s.top_level.end());
}

// Climbs the parent links until a window without WS_CHILD. When a parent has no record, the climb
// ends at the last window found, which is then still a child. An unknown handle gives 0.
HWND TopLevelOf(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  while (w && w->IsChild()) {
    Window* parent = FindWindowRecord(w->parent);
    if (!parent) break;
    w = parent;
  }
  return w ? w->handle : 0;
}

const std::vector<DisplayHook*>& DisplayHooks() { return store().display_hooks; }
const std::vector<EventSource*>& EventSources() { return store().sources; }
DefaultPainting* CurrentDefaultPainting() { return store().painting; }

void AddDisplayHook(DisplayHook* hook) { AddOnce(store().display_hooks, hook); }
void RemoveDisplayHook(DisplayHook* hook) { RemoveItem(store().display_hooks, hook); }
bool PaintingDeferred() {
  // One deferring hook is enough; with no hooks the answer is false.
  for (const DisplayHook* hook : store().display_hooks) {
    if (hook->DefersPainting()) return true;
  }
  return false;
}
void AddEventSource(EventSource* source) { AddOnce(store().sources, source); }
void RemoveEventSource(EventSource* source) { RemoveItem(store().sources, source); }
bool HasEventSources() { return !store().sources.empty(); }
void SetWindowLink(WindowLink* link) { store().link = link; }
WindowLink* CurrentWindowLink() { return store().link; }
void SetDefaultPainting(DefaultPainting* painting) { store().painting = painting; }

// May be true for a window that the link knows and this table does not, so a true result does not
// promise that FindWindowRecord finds a record.
BOOL IsWindow(HWND hwnd) {
  if (hwnd == 0) return false;
  if (FindWindowRecord(hwnd)) return true;
  WindowLink* link = store().link;
  return link && link->IsRemoteWindow(hwnd);
}

bool IsLocalWindow(HWND hwnd) { return FindWindowRecord(hwnd) != nullptr; }

}  // namespace vez
