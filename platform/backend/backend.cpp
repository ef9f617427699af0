/*
 * Puts the headless and X11 backends behind one interface and picks between them at start-up.
 * StartBackend tries an X display unless headless was asked for, and the holder it returns owns
 * the chosen backend, so the backend ends with it. SavePngWithPopups goes through window calls and
 * window surfaces alone, composing a window and the popups it owns into one picture.
 */
#include "platform/backend/backend.h"

#include "platform/backend/headless/headless_backend.h"
#include "platform/gdi/png_file.h"
#include "platform/user/character_keys.h"
#include "platform/user/control_classes.h"
#include "platform/user/dialog_box.h"
#include "platform/user/paint_dc.h"

// The x11 backend is built where the X headers are (see CMakeLists.txt).
#if __has_include(<X11/Xlib.h>)
#include "platform/backend/x11/x11_backend.h"
#define VEZ_BACKEND_X11 1
#endif

namespace vez {
namespace {

class HeadlessHolder : public Backend {
 public:
  // One flag drives both options: a run that answers its own dialogs also puts off painting until
  // a snapshot reads the pixels.
  explicit HeadlessHolder(bool unattended)
      : backend_(HeadlessBackend::Options{.unattended = unattended, .defer_painting = unattended}) {}
  const char* Name() const override { return "headless"; }
  bool SavePng(HWND top_level, const std::string& path) override {
    return backend_.SavePng(top_level, path);
  }
  bool ScriptTyping(std::string_view text) override {
    for (char c : text) {
      const auto ch = static_cast<BYTE>(c);
      WPARAM key = KeyOfCharacter(ch);
      // A byte with no key of its own still needs a nonzero key code; the character travels beside
      // it.
      if (key == 0) key = VK_OEM_8;
      backend_.ScriptKey(key, ch);
    }
    backend_.ScriptKey(VK_RETURN, '\r');
    return true;
  }

 private:
  HeadlessBackend backend_;
};

#ifdef VEZ_BACKEND_X11
class X11Holder : public Backend {
 public:
  explicit X11Holder(std::unique_ptr<X11Backend> backend) : backend_(std::move(backend)) {
    InitStandardWindows();
    SetUnattended(false);
  }
  const char* Name() const override { return "x11"; }
  bool SavePng(HWND top_level, const std::string& path) override {
    if (!IsWindow(top_level)) return false;
    SendMessage(top_level, WM_NCPAINT, 1, 0);
    UpdateWindow(top_level);
    const std::shared_ptr<Raster> surface = WindowSurface(top_level);
    // Qualified, because the member of the same name hides the free function.
    return surface && !surface->empty() && vez::SavePng(*surface, path);
  }

 private:
  std::unique_ptr<X11Backend> backend_;
};
#endif

// Null both when built without the X headers and when no connection is made, so the caller treats
// the two alike.
std::unique_ptr<Backend> TryX11() {
#ifdef VEZ_BACKEND_X11
  if (std::unique_ptr<X11Backend> x = X11Backend::Connect()) {
    return std::make_unique<X11Holder>(std::move(x));
  }
#endif
  return nullptr;
}

}  // namespace

std::unique_ptr<Backend> StartBackend(BackendChoice choice, bool unattended) {
  if (choice != BackendChoice::Headless) {
    if (std::unique_ptr<Backend> x = TryX11()) return x;
    // An explicit request for x11 fails here, while the automatic choice goes on to headless.
    if (choice == BackendChoice::X11) return nullptr;
  }
  return std::make_unique<HeadlessHolder>(unattended);
}

}  // namespace vez

namespace vez {
namespace {

// The top-level window a popup belongs to: its owner, or the top-level
// window of the control that owns it.
HWND OwningTopLevel(HWND popup) {
  // For a list owned by a combo box in a dialog, the loop steps from the box, a child, to the
  // dialog and stops. Without an owner the result is 0.
  HWND owner = GetWindow(popup, GW_OWNER);
  while (owner != 0 && (GetWindowLong(owner, GWL_STYLE) & WS_CHILD)) owner = GetParent(owner);
  return owner;
}

struct Popups {
  HWND top;
  std::vector<HWND> found;  // top of the Z order first
};

BOOL CollectPopup(HWND hwnd, LPARAM data) {
  auto* p = reinterpret_cast<Popups*>(data);
  // A popup owned by another popup resolves to that popup, not to top, and is left out.
  if (hwnd != p->top && IsWindowVisible(hwnd) && OwningTopLevel(hwnd) == p->top) p->found.push_back(hwnd);
  return true;
}

std::shared_ptr<Raster> Painted(HWND hwnd) {
  SendMessage(hwnd, WM_NCPAINT, 1, 0);
  UpdateWindow(hwnd);
  return WindowSurface(hwnd);
}

}  // namespace

bool Backend::SavePngWithPopups(HWND top_level, const std::string& path) {
  if (!IsWindow(top_level)) return false;
  Popups popups{top_level, {}};
  EnumWindows(CollectPopup, reinterpret_cast<LPARAM>(&popups));
  RECT area;
  GetWindowRect(top_level, &area);
  for (HWND p : popups.found) {
    RECT r;
    GetWindowRect(p, &r);
    UnionRect(&area, &area, &r);
  }
  Raster canvas(area.width(), area.height());
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) canvas.SetPixel(x, y, kColorWhite);
  }
  std::vector<HWND> order{top_level};
  // Found from the top down, so drawn in reverse: the topmost popup is painted last and covers the
  // others.
  order.insert(order.end(), popups.found.rbegin(), popups.found.rend());
  for (HWND w : order) {
    const std::shared_ptr<Raster> surface = Painted(w);
    if (!surface) continue;
    RECT r;
    GetWindowRect(w, &r);
    for (int y = 0; y < surface->height(); ++y) {
      for (int x = 0; x < surface->width(); ++x) {
        // Screen to canvas: with area.left 80 and a window at 120, its column 5 lands in canvas
        // column 45.
        canvas.SetPixel(r.left - area.left + x, r.top - area.top + y, surface->GetPixel(x, y));
      }
    }
  }
  return vez::SavePng(canvas, path);
}

}  // namespace vez
