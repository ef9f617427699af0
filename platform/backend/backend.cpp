#include "platform/backend/backend.h"

#include "platform/backend/headless/headless_backend.h"
#include "platform/gdi/png_file.h"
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
  explicit HeadlessHolder(bool unattended)
      : backend_(HeadlessBackend::Options{.unattended = unattended, .defer_painting = unattended}) {}
  const char* Name() const override { return "headless"; }
  bool SavePng(HWND top_level, const std::string& path) override {
    return backend_.SavePng(top_level, path);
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
    return surface && !surface->empty() && vez::SavePng(*surface, path);
  }

 private:
  std::unique_ptr<X11Backend> backend_;
};
#endif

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
    if (choice == BackendChoice::X11) return nullptr;
  }
  return std::make_unique<HeadlessHolder>(unattended);
}

}  // namespace vez
