/*
 * Looks at an X display and feeds it input over a single Xlib connection, which Impl owns and
 * closes. Connect opens it, sets the error handlers and checks for XTest and XKB. The input
 * methods queue fake events and then sync, so the server has taken them before the caller goes on.
 * The looking methods ask the server afresh, and a window that has gone gives an empty or zero
 * answer. Bell events gather on the connection until BellsHeard reads them.
 */
#include "tests/x11/x_person.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "platform/gdi/png_file.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace vez::test {
namespace {

// Cuts one colour out of a pixel and scales it to 0..255. With mask 0xF800 the shift is 11 and
// bits is 31, so a value of 16 becomes 16 * 255 / 31 = 131; an eight-bit mask leaves the value as
// it is. A mask of 0 has to be caught first, since the loop looks for a set bit.
int Channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  const unsigned long bits = mask >> shift;
  return static_cast<int>(((pixel & mask) >> shift) * 255 / bits);
}

// A window of the program under test can go between two requests that
// look at it (the window list, then its attributes): the second fails, and
// the call says so. Xlib's own handler would end the test program instead,
// leaving the program under test and its files behind.
int IgnoreRequestError(Display*, XErrorEvent*) { return 0; }

}  // namespace

struct XPerson::Impl {
  Display* display = nullptr;
  ::Window root = 0;
  ::Window own = 0;  // the person's other program
  // The XKB extension's event code; it stays 0 without the extension, and BellsHeard then counts
  // nothing.
  int xkb_event = 0;
  ~Impl() {
    if (display != nullptr) XCloseDisplay(display);
  }

  // XSync waits until the server has handled the requests, which XFlush would not. The false keeps
  // queued events, among them the bells not yet counted.
  void Flush() { XSync(display, false); }

  // The keycode of a keysym and whether Shift is needed for it.
  KeyCode CodeOf(KeySym keysym, bool* shift) {
    // Shift is reported when the keysym sits on the key's second level and not on its first: on a
    // usual layout for "A", but not for "a". Code 0 means that no key has the keysym.
    const KeyCode code = XKeysymToKeycode(display, keysym);
    *shift = code != 0 && XkbKeycodeToKeysym(display, code, 0, 0) != keysym &&
             XkbKeycodeToKeysym(display, code, 0, 1) == keysym;
    return code;
  }

  // Shift goes down before the key and up after it, so it covers the stroke and is not left held
  // for the next one.
  void Stroke(KeyCode code, bool shift) {
    const KeyCode shift_code = XKeysymToKeycode(display, XK_Shift_L);
    if (shift) XTestFakeKeyEvent(display, shift_code, true, CurrentTime);
    XTestFakeKeyEvent(display, code, true, CurrentTime);
    XTestFakeKeyEvent(display, code, false, CurrentTime);
    if (shift) XTestFakeKeyEvent(display, shift_code, false, CurrentTime);
    Flush();
  }
};

std::unique_ptr<XPerson> XPerson::Connect(const std::string& display) {
  auto impl = std::make_unique<Impl>();
  impl->display = XOpenDisplay(display.c_str());
  if (impl->display == nullptr) return nullptr;
  // A test may end the server on purpose; that must not end the test program.
  XSetIOErrorExitHandler(impl->display, [](Display*, void*) {}, nullptr);
  // This handler holds for the whole process, so it also covers other Xlib connections the test
  // program has open.
  XSetErrorHandler(IgnoreRequestError);
  int event_base = 0, error_base = 0, major = 0, minor = 0;
  // Leaving here closes the display again, through the destructor of Impl.
  if (!XTestQueryExtension(impl->display, &event_base, &error_base, &major, &minor)) return nullptr;
  impl->root = DefaultRootWindow(impl->display);
  int opcode = 0, xkb_error = 0;
  int xkb_major = XkbMajorVersion, xkb_minor = XkbMinorVersion;
  if (XkbQueryExtension(impl->display, &opcode, &impl->xkb_event, &xkb_error, &xkb_major,
                        &xkb_minor)) {
    XkbSelectEvents(impl->display, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
  }
  // The constructor is private, which std::make_unique could not reach.
  return std::unique_ptr<XPerson>(new XPerson(std::move(impl)));
}

XPerson::XPerson(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because the unique_ptr needs the complete Impl to delete it, and the header just
// declares that type.
XPerson::~XPerson() = default;

std::vector<unsigned long> XPerson::MappedWindows() {
  std::vector<unsigned long> out;
  ::Window root_return = 0, parent = 0;
  ::Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(impl_->display, impl_->root, &root_return, &parent, &children, &count)) return out;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes a;
    // A window that vanished since the list was fetched fails this call and is left out. The
    // server lists children from the bottom of the stack up, and that order is kept.
    if (XGetWindowAttributes(impl_->display, children[i], &a) && a.map_state == IsViewable) {
      out.push_back(children[i]);
    }
  }
  if (children != nullptr) XFree(children);
  return out;
}

std::string XPerson::TitleOf(unsigned long xwin) {
  Display* d = impl_->display;
  const Atom net_wm_name = XInternAtom(d, "_NET_WM_NAME", false);
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", false);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  // The length is counted in units of four bytes, so 1024 reads up to 4096 bytes of title. A
  // property that is absent or not of type UTF8_STRING leaves the title empty.
  if (XGetWindowProperty(d, xwin, net_wm_name, 0, 1024, false, utf8, &type, &format, &count,
                         &after, &data) == Success &&
      data != nullptr) {
    title.assign(reinterpret_cast<char*>(data), count);
  }
  if (data != nullptr) XFree(data);
  return title;
}

unsigned long XPerson::FindWindowNamed(const std::string& name) {
  // When several windows share the title, the lowest in the stack is returned.
  for (unsigned long w : MappedWindows()) {
    if (TitleOf(w) == name) return w;
  }
  return 0;
}

RECT XPerson::Geometry(unsigned long xwin) {
  ::Window root = 0, child = 0;
  int x = 0, y = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  if (!XGetGeometry(impl_->display, xwin, &root, &x, &y, &width, &height, &border, &depth)) return {};
  // XGetGeometry gives a position relative to the parent, so the window's own corner is translated
  // to the root to get screen coordinates.
  XTranslateCoordinates(impl_->display, xwin, impl_->root, 0, 0, &x, &y, &child);
  return RECT{x, y, x + static_cast<int>(width), y + static_cast<int>(height)};
}

unsigned long XPerson::Transient(unsigned long xwin) {
  ::Window owner = 0;
  return XGetTransientForHint(impl_->display, xwin, &owner) ? owner : 0;
}

unsigned long XPerson::Focus() {
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(impl_->display, &focus, &revert);
  return focus == impl_->root || focus == PointerRoot ? 0 : focus;
}

Raster XPerson::Screenshot(unsigned long xwin) {
  const RECT r = Geometry(xwin);
  if (r.width() <= 0 || r.height() <= 0) return Raster();
  // The server refuses this for a window partly off the screen; the ignored error then shows up as
  // a null image, and the caller gets an empty raster.
  XImage* image = XGetImage(impl_->display, xwin, 0, 0, static_cast<unsigned>(r.width()),
                            static_cast<unsigned>(r.height()), AllPlanes, ZPixmap);
  if (image == nullptr) return Raster();
  Raster out(r.width(), r.height());
  for (int y = 0; y < r.height(); ++y) {
    for (int x = 0; x < r.width(); ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      out.SetPixel(x, y, RGB(Channel(p, image->red_mask), Channel(p, image->green_mask),
                             Channel(p, image->blue_mask)));
    }
  }
  XDestroyImage(image);
  return out;
}

std::string XPerson::KeepScreenshot(unsigned long xwin, const std::string& name) {
  const Raster shot = Screenshot(xwin);
  const std::string path = ArtefactDir() + "/" + name + ".png";
  return !shot.empty() && SavePng(shot, path) ? path : std::string();
}

void XPerson::MoveTo(POINT screen) {
  XTestFakeMotionEvent(impl_->display, -1, screen.x, screen.y, CurrentTime);
  impl_->Flush();
}

void XPerson::Press(POINT screen, unsigned button) {
  // The pointer has to arrive first, as a button event carries no position of its own and acts
  // where the pointer is.
  MoveTo(screen);
  XTestFakeButtonEvent(impl_->display, button, true, CurrentTime);
  impl_->Flush();
}

void XPerson::Release(POINT screen, unsigned button) {
  MoveTo(screen);
  XTestFakeButtonEvent(impl_->display, button, false, CurrentTime);
  impl_->Flush();
}

void XPerson::Click(POINT screen, unsigned button) {
  Press(screen, button);
  Release(screen, button);
}

void XPerson::Key(const std::string& keysym_name, bool shift) {
  const KeySym keysym = XStringToKeysym(keysym_name.c_str());
  bool needs_shift = false;
  const KeyCode code = impl_->CodeOf(keysym, &needs_shift);
  // Key("A") gets Shift without being asked, and Key("Tab", true) gives Shift+Tab. A keysym
  // without a key is passed over silently.
  if (code != 0) impl_->Stroke(code, shift || needs_shift);
}

void XPerson::Type(const std::string& ascii) {
  for (char c : ascii) {
    bool shift = false;
    // Latin-1 keysyms are the characters themselves.
    const KeyCode code = impl_->CodeOf(static_cast<KeySym>(static_cast<unsigned char>(c)), &shift);
    if (code != 0) impl_->Stroke(code, shift);
  }
}

int XPerson::BellsHeard() {
  impl_->Flush();
  int bells = 0;
  // The sync has brought in the events sent so far, so this loop ends without waiting. Events that
  // are no bells are taken off the queue and dropped too.
  while (XPending(impl_->display) > 0) {
    XEvent e;
    XNextEvent(impl_->display, &e);
    // The XKB events share one event code, so xkb_type has to tell a bell from the others.
    if (impl_->xkb_event != 0 && e.type == impl_->xkb_event &&
        reinterpret_cast<XkbAnyEvent*>(&e)->xkb_type == XkbBellNotify) {
      ++bells;
    }
  }
  return bells;
}

void XPerson::AskToClose(unsigned long xwin) {
  Display* d = impl_->display;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = xwin;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", false);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", false));
  e.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the message goes to the client that created the window, which may
  // then close it or not.
  XSendEvent(d, xwin, false, NoEventMask, &e);
  impl_->Flush();
}

void XPerson::FocusOtherProgram() {
  Display* d = impl_->display;
  constexpr unsigned kSide = 40;
  if (impl_->own == 0) {
    impl_->own = XCreateSimpleWindow(d, impl_->root, 0, 0, kSide, kSide, 0, 0, 0);
    XSelectInput(d, impl_->own, StructureNotifyMask);
    XMapRaised(d, impl_->own);
    XEvent e;
    // The server refuses the focus to a window that is not viewable, and the error would go
    // unnoticed, so the first call waits for MapNotify. Later calls use the same window again.
    do {
      XWindowEvent(d, impl_->own, StructureNotifyMask, &e);
    } while (e.type != MapNotify);
  }
  XSetInputFocus(d, impl_->own, RevertToParent, CurrentTime);
  impl_->Flush();
}

void XPerson::FocusWindow(unsigned long xwin) {
  XSetInputFocus(impl_->display, xwin, RevertToParent, CurrentTime);
  impl_->Flush();
}

std::string ArtefactDir() {
  const char* bin = std::getenv("VEZ_BIN_DIR");
#ifdef VEZ_BIN_DIR
  if (bin == nullptr || *bin == 0) bin = VEZ_BIN_DIR;
#endif
  // The folder lies beside the binary directory: "build/bin" gives "build/test-artefacts/x11".
  // With no directory known, "." has an empty parent and the path is relative to the current
  // directory.
  const std::filesystem::path dir =
      std::filesystem::path(bin != nullptr ? bin : ".").parent_path() / "test-artefacts" / "x11";
  std::error_code ignored;
  std::filesystem::create_directories(dir, ignored);
  return dir.string();
}

}  // namespace vez::test
