/*
 * Ties window objects to window handles and routes messages to their responses. CreateAttached
 * leaves the object in g_creating; ObjectWindowProc attaches it at WM_NCCREATE, so later creation
 * messages already reach it, and detaches it at WM_NCDESTROY. Parents own their children, create
 * their windows in SetupWindow and consult them in CanClose. Attach and Detach keep HWindow, the
 * window's user data and the AttachedObjects map in step.
 */
#include "platform/owl/windows_object.h"

#include <unordered_map>

#include "platform/owl/application.h"

namespace vez {
namespace {

// The object whose window is being made: its window's first message
// (WM_NCCREATE) attaches it, before CreateWindow returns.
TWindowsObject* g_creating = nullptr;

}  // namespace

TWindowsObject::TWindowsObject(TWindowsObject* parent) : Parent(parent) {
  RespondTo(WM_DESTROY, [this](TMessage& m) { WMDestroy(m); });
  RespondTo(WM_CLOSE, [this](TMessage& m) { WMClose(m); });
}

TWindowsObject::~TWindowsObject() {
  // Children go while this window still exists; left to the member's own destruction, they would
  // go after DestroyWindow.
  children_.clear();
  if (HWindow != 0) {
    HWND hwnd = HWindow;
    // Detached first, so WM_DESTROY does not reach a half-destroyed object. Deleting a main window
    // object this way therefore posts no quit message.
    Detach();
    DestroyWindow(hwnd);
  }
}

const char* TWindowsObject::GetClassName() { return "OWLWindow"; }

void TWindowsObject::GetWindowClass(WNDCLASS& wc) {
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = ObjectWindowProc;
  wc.cbClsExtra = 0;
  wc.cbWndExtra = 0;
  wc.hInstance = 0;
  wc.hIcon = 0;
  wc.hCursor = 0;
  wc.hbrBackground = 0;
  wc.lpszMenuName = nullptr;
  wc.lpszClassName = GetClassName();
}

bool TWindowsObject::Register() {
  WNDCLASS existing;
  // The first registration of a class name serves all later objects that use it, so a different
  // GetWindowClass needs its own GetClassName.
  if (GetClassInfo(0, GetClassName(), &existing)) return true;
  WNDCLASS wc;
  GetWindowClass(wc);
  // Set again so that an override of GetWindowClass cannot register a name other than the one
  // looked up above.
  wc.lpszClassName = GetClassName();
  return RegisterClass(&wc) != 0;
}

void TWindowsObject::SetupWindow() {
  for (auto& child : children_) {
    // Children that already have a window are skipped, and one that fails does not stop the rest.
    if (child->HWindow == 0) child->Create();
  }
}

void TWindowsObject::Destroy() {
  if (HWindow != 0) DestroyWindow(HWindow);
}

bool TWindowsObject::CanClose() {
  for (auto& child : children_) {
    // Children without a window have no say; the first refusal ends the search.
    if (child->HWindow != 0 && !child->CanClose()) return false;
  }
  return true;
}

void TWindowsObject::CloseWindow() {
  bool is_main = Application != nullptr && Application->MainWindow == this;
  // The main window asks through the application, so that an override of TApplication::CanClose
  // can refuse too.
  bool may = is_main ? Application->CanClose() : CanClose();
  if (may) Destroy();
}

void TWindowsObject::Show(int command) {
  if (HWindow != 0) ShowWindow(HWindow, command);
}

void TWindowsObject::RespondTo(UINT message, Response response) {
  // Replaces any earlier response, so a derived constructor can override one set by its base.
  responses_[message] = std::move(response);
}

void TWindowsObject::RespondToCommand(int id, Response response) {
  // The id is cut to 16 bits: -1 is stored as 65535, which is what wParam holds.
  commands_[static_cast<WORD>(id)] = std::move(response);  // as WM_COMMAND carries it
}

LRESULT TWindowsObject::Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  TMessage msg{hwnd, message, wParam, lParam, 0};
  // This table comes first: a response to WM_COMMAND itself keeps the per-id responses from being
  // looked up.
  auto it = responses_.find(message);
  if (it != responses_.end()) {
    Response response = it->second;  // the response may change the table
    response(msg);
    return msg.Result;
  }
  if (message == WM_COMMAND) {
    auto cmd = commands_.find(static_cast<WORD>(wParam));
    if (cmd != commands_.end()) {
      Response response = cmd->second;
      response(msg);
      return msg.Result;
    }
  }
  DefWndProc(msg);
  return msg.Result;
}

void TWindowsObject::DefWndProc(TMessage& msg) {
  msg.Result = CallWindowProc(DefaultProcedure(), msg.Receiver, msg.Message, msg.WParam, msg.LParam);
}

void TWindowsObject::WMDestroy(TMessage& msg) {
  // The main window's end is the application's end.
  if (Application != nullptr && Application->MainWindow == this) PostQuitMessage(0);
  DefWndProc(msg);
}

void TWindowsObject::WMClose(TMessage&) { CloseWindow(); }

void TWindowsObject::AddChild(std::unique_ptr<TWindowsObject> child) {
  // Only ownership and the back pointer are set; the child's window is made when SetupWindow runs
  // or Create is called.
  child->Parent = this;
  children_.push_back(std::move(child));
}

namespace {
// Every window an object is attached to, window objects and dialog objects
// alike (a dialog's window procedure is the dialog manager's, so the
// procedure alone cannot tell).
std::unordered_map<HWND, TWindowsObject*>& AttachedObjects() {
  static std::unordered_map<HWND, TWindowsObject*> objects;
  return objects;
}
}  // namespace

TWindowsObject* TWindowsObject::FromHandle(HWND hwnd) {
  if (!IsLocalWindow(hwnd)) return nullptr;
  const auto found = AttachedObjects().find(hwnd);
  return found != AttachedObjects().end() ? found->second : nullptr;
}

HWND TWindowsObject::CreateAttached(DWORD ex_style, const char* class_name, const char* title,
                                    DWORD style, int x, int y, int w, int h, HWND parent,
                                    HMENU menu, void* param) {
  // Creations nest, as when SetupWindow makes children during the parent's WM_CREATE, so the outer
  // object is put back afterwards.
  TWindowsObject* outer = g_creating;
  g_creating = this;
  HWND hwnd = CreateWindowEx(ex_style, class_name, title, style, x, y, w, h, parent, menu, 0, param);
  g_creating = outer;
  if (hwnd == 0) {
    Status = -1;
    // Creation can fail after WM_NCCREATE has attached the object; the handle must not stay
    // behind.
    if (HWindow != 0) Detach();
  }
  return hwnd;
}

void TWindowsObject::Attach(HWND hwnd) {
  HWindow = hwnd;
  SetWindowLongPtr(hwnd, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
  AttachedObjects()[hwnd] = this;
}

void TWindowsObject::Detach() {
  if (IsLocalWindow(HWindow)) SetWindowLongPtr(HWindow, GWL_USERDATA, 0);
  const auto found = AttachedObjects().find(HWindow);
  // Erased only while the entry is still this object's, so another object attached to the same
  // handle keeps its entry.
  if (found != AttachedObjects().end() && found->second == this) AttachedObjects().erase(found);
  HWindow = 0;
}

LRESULT ObjectWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* object = reinterpret_cast<TWindowsObject*>(GetWindowLongPtr(hwnd, GWL_USERDATA));
  // An object that already has a window is not attached again, so other windows made meanwhile do
  // not take it over.
  if (object == nullptr && message == WM_NCCREATE && g_creating != nullptr &&
      g_creating->HWindow == 0) {
    object = g_creating;
    object->Attach(hwnd);
  }
  if (object == nullptr) return DefWindowProc(hwnd, message, wParam, lParam);
  // The object is used again after this call, so a response must not delete the object it belongs
  // to.
  LRESULT result = object->Dispatch(hwnd, message, wParam, lParam);
  if (message == WM_NCDESTROY && object->HWindow == hwnd) object->Detach();
  return result;
}

TWindow::TWindow(TWindowsObject* parent, const char* title) : TWindowsObject(parent) {
  Title = title ? title : "";
  // Without a parent the style stays WS_OVERLAPPEDWINDOW, which is not visible until Show is
  // called.
  if (parent != nullptr) Attr.Style = WS_CHILD | WS_VISIBLE;
  RespondTo(WM_CREATE, [this](TMessage& m) {
    // The window already has its handle here, so children can be created with it as their parent.
    SetupWindow();
    DefWndProc(m);
  });
}

bool TWindow::Create() {
  // A repeated call makes no second window and counts as success.
  if (HWindow != 0) return true;
  if (!Register()) {
    Status = -1;
    return false;
  }
  HWND parent = Parent ? Parent->HWindow : 0;
  HMENU menu = (Attr.Style & WS_CHILD) ? static_cast<HMENU>(Attr.Id) : 0;
  return CreateAttached(Attr.ExStyle, GetClassName(), Title.c_str(), Attr.Style, Attr.X, Attr.Y,
                        Attr.W, Attr.H, parent, menu, Attr.Param) != 0;
}

}  // namespace vez
