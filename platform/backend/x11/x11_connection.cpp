// Opening and closing the display, the visual our pixels go out in, and
// the error handling that keeps a broken connection from ending the
// program.
#include <cstdio>

#include "platform/backend/x11/x11_state.h"

namespace vez {
namespace {

constexpr int kRasterDepth = 24;
constexpr int kRasterBitsPerPixel = 32;
constexpr unsigned long kRasterRed = 0xFF0000;
constexpr unsigned long kRasterGreen = 0x00FF00;
constexpr unsigned long kRasterBlue = 0x0000FF;
constexpr int kLeastDepth = 15;

// Errors of single requests (a window gone at the server, a focus request
// that came too late) are nothing to end the program for; Xlib's default
// handler would exit.
int IgnoreRequestError(Display*, XErrorEvent*) { return 0; }

// Xlib calls this, then the exit handler below, when the connection breaks.
int NoteBrokenConnection(Display*) { return 0; }

void MarkLost(Display*, void* data) {
  auto* state = static_cast<X11Backend::State*>(data);
  if (!state->lost) std::fprintf(stderr, "vez: the connection to the X display was lost\n");
  state->lost = true;
}

int BitsPerPixelOf(Display* display, int depth) {
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
  int bits = 0;
  for (int i = 0; formats != nullptr && i < count; ++i) {
    if (formats[i].depth == depth) bits = formats[i].bits_per_pixel;
  }
  if (formats != nullptr) XFree(formats);
  return bits;
}

// The default visual when it is true colour, else a 24-bit true-colour one.
bool ChooseVisual(X11Backend::State& s) {
  Visual* standard = DefaultVisual(s.display, s.screen);
  const int standard_depth = DefaultDepth(s.display, s.screen);
  XVisualInfo info;
  if (standard->c_class == TrueColor && standard_depth >= kLeastDepth) {
    s.visual = standard;
    s.depth = standard_depth;
    s.colormap = DefaultColormap(s.display, s.screen);
  } else if (XMatchVisualInfo(s.display, s.screen, kRasterDepth, TrueColor, &info)) {
    s.visual = info.visual;
    s.depth = info.depth;
    s.colormap = XCreateColormap(s.display, s.root, s.visual, AllocNone);
  } else {
    return false;
  }
  s.layout.red_mask = s.visual->red_mask;
  s.layout.green_mask = s.visual->green_mask;
  s.layout.blue_mask = s.visual->blue_mask;
  s.layout.same_as_raster = BitsPerPixelOf(s.display, s.depth) == kRasterBitsPerPixel &&
                            s.layout.red_mask == kRasterRed &&
                            s.layout.green_mask == kRasterGreen &&
                            s.layout.blue_mask == kRasterBlue;
  return true;
}

void InternAtoms(X11Backend::State& s) {
  char* names[] = {
      const_cast<char*>("WM_PROTOCOLS"),
      const_cast<char*>("WM_DELETE_WINDOW"),
      const_cast<char*>("_MOTIF_WM_HINTS"),
      const_cast<char*>("_NET_WM_NAME"),
      const_cast<char*>("_NET_WM_WINDOW_TYPE"),
      const_cast<char*>("_NET_WM_WINDOW_TYPE_DIALOG"),
      const_cast<char*>("_NET_WM_WINDOW_TYPE_NORMAL"),
      const_cast<char*>("UTF8_STRING"),
  };
  constexpr int kCount = sizeof(names) / sizeof(names[0]);
  Atom atoms[kCount] = {};
  XInternAtoms(s.display, names, kCount, false, atoms);
  X11Atoms& a = s.atoms;
  a.wm_protocols = atoms[0];
  a.wm_delete_window = atoms[1];
  a.motif_wm_hints = atoms[2];
  a.net_wm_name = atoms[3];
  a.net_wm_window_type = atoms[4];
  a.net_wm_window_type_dialog = atoms[5];
  a.net_wm_window_type_normal = atoms[6];
  a.utf8_string = atoms[7];
}

}  // namespace

bool OpenConnection(X11Backend::State& s, const std::string& display_name) {
  XSetErrorHandler(IgnoreRequestError);
  XSetIOErrorHandler(NoteBrokenConnection);
  s.display = XOpenDisplay(display_name.empty() ? nullptr : display_name.c_str());
  if (s.display == nullptr) return false;
  XSetIOErrorExitHandler(s.display, MarkLost, &s);
  s.screen = DefaultScreen(s.display);
  s.root = RootWindow(s.display, s.screen);
  if (!ChooseVisual(s)) {
    CloseConnection(s);
    return false;
  }
  InternAtoms(s);
  return true;
}

bool ConnectionAlive(X11Backend::State& s) { return s.display != nullptr && !s.lost; }

void CloseConnection(X11Backend::State& s) {
  if (s.display == nullptr) return;
  if (!s.lost) {
    for (auto& [hwnd, w] : s.windows) {
      if (w.xwin != 0) XDestroyWindow(s.display, w.xwin);
    }
    if (s.colormap != 0 && s.colormap != DefaultColormap(s.display, s.screen)) {
      XFreeColormap(s.display, s.colormap);
    }
  }
  // Also on a broken connection: the GC's memory is ours.
  if (s.gc != nullptr) XFreeGC(s.display, s.gc);
  s.gc = nullptr;
  s.windows.clear();
  s.by_xwin.clear();
  XCloseDisplay(s.display);
  s.display = nullptr;
}

X11Backend::State::~State() { CloseConnection(*this); }

}  // namespace vez
