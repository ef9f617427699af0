// Window objects in the manner of the window class library: an object
// stands for one window, and the window's messages reach the object's
// responses, chosen by message number (and, for WM_COMMAND, by control
// number). A message without a response goes to the object's default
// procedure.
//
// A class declares its responses in its constructor with RespondTo; a
// response registered later (by a derived class) replaces one for the same
// message. Responses that derived classes may want to change call virtual
// functions (WMDestroy, WMClose).
//
// The object and its window: Create makes the window and attaches it; the
// window's destruction (WM_NCDESTROY) detaches it, and HWindow becomes 0.
// Deleting an object whose window still exists destroys the window first,
// without the object's responses. A parent object owns its child objects.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/user/user.h"

namespace vez {

struct TMessage {
  HWND Receiver = 0;
  UINT Message = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;
};

class TWindowsObject {
 public:
  explicit TWindowsObject(TWindowsObject* parent);
  virtual ~TWindowsObject();
  TWindowsObject(const TWindowsObject&) = delete;
  TWindowsObject& operator=(const TWindowsObject&) = delete;

  HWND HWindow = 0;
  TWindowsObject* Parent = nullptr;
  // 0 while the object is sound; a failed creation leaves a negative value.
  int Status = 0;
  std::string Title;

  // The window class: name and attributes (the library's defaults, which
  // derived classes change).
  virtual const char* GetClassName();
  virtual void GetWindowClass(WNDCLASS& wc);
  // Registers the class unless it is registered already.
  bool Register();

  // Makes the window; false (and Status set) when it cannot be made.
  virtual bool Create() = 0;
  // Called once the window exists (from WM_CREATE): makes the child
  // objects' windows.
  virtual void SetupWindow();

  // Destroys the window (and so, later, detaches the object).
  void Destroy();
  virtual bool CanClose();
  // Closes the window when it may be closed (for the main window the
  // application decides).
  void CloseWindow();
  void Show(int command);

  // The window's message, from the window procedure.
  LRESULT Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  virtual void DefWndProc(TMessage& msg);

  virtual void WMDestroy(TMessage& msg);
  virtual void WMClose(TMessage& msg);

  // Takes ownership of a child object.
  void AddChild(std::unique_ptr<TWindowsObject> child);
  const std::vector<std::unique_ptr<TWindowsObject>>& Children() const { return children_; }

  // The object attached to a window, or null.
  static TWindowsObject* FromHandle(HWND hwnd);

 protected:
  using Response = std::function<void(TMessage&)>;
  void RespondTo(UINT message, Response response);
  // WM_COMMAND from control id (16-bit: -4 and 0xFFFC are one id).
  void RespondToCommand(int id, Response response);

  // The procedure messages without a response go to.
  virtual WNDPROC DefaultProcedure() { return DefWindowProc; }

  // Makes the window through the window manager with the object's
  // procedure attached from the first message on.
  HWND CreateAttached(DWORD ex_style, const char* class_name, const char* title, DWORD style,
                      int x, int y, int w, int h, HWND parent, HMENU menu, void* param);

  // Binds the object to its window and back (dialog objects attach from
  // their dialog procedure).
  void Attach(HWND hwnd);
  void Detach();

 private:
  friend LRESULT ObjectWindowProc(HWND, UINT, WPARAM, LPARAM);

  std::map<UINT, Response> responses_;
  std::map<WORD, Response> commands_;  // by control id
  std::vector<std::unique_ptr<TWindowsObject>> children_;
};

// The window procedure of every object's window.
LRESULT ObjectWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The library's window object: a top-level or child window described by
// its attributes before it is made.
struct TWindowAttr {
  DWORD Style = WS_OVERLAPPEDWINDOW;
  DWORD ExStyle = 0;
  int X = CW_USEDEFAULT;
  int Y = 0;
  int W = CW_USEDEFAULT;
  int H = 0;
  int Id = 0;  // child windows: the control id
  void* Param = nullptr;
};

class TWindow : public TWindowsObject {
 public:
  TWindow(TWindowsObject* parent, const char* title);

  TWindowAttr Attr;

  bool Create() override;
};

}  // namespace vez
