// Window objects and the application: responses by message and control
// number, the object's life beside its window's, and the message loop that
// ends with the main window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/owl/application.h"
#include "platform/owl/dialog.h"
#include "platform/owl/windows_object.h"

namespace vez {
namespace {

constexpr UINT kPing = WM_USER + 1;
constexpr UINT kDestroyYourself = WM_USER + 2;

// Logs the messages, commands and destruction it sees in order of arrival, so a test can compare
// the whole sequence at once.
class Recorder : public TWindow {
 public:
  explicit Recorder(TWindowsObject* parent, const char* title = "recorder")
      : TWindow(parent, title) {
    // The value put in Result comes back to the sender as the return value of SendMessage.
    RespondTo(kPing, [this](TMessage& m) {
      log.push_back("ping " + std::to_string(m.WParam));
      m.Result = 7;
    });
    // Lets a queued message end the window from inside the message loop.
    RespondTo(kDestroyYourself, [this](TMessage&) { Destroy(); });
    RespondToCommand(300, [this](TMessage&) { log.push_back("command 300"); });
    // The number arrives as 0xFFFC, which is 65532, or -4 as a signed 16-bit value.
    RespondToCommand(-4, [this](TMessage&) { log.push_back("command -4"); });
  }
  const char* GetClassName() override { return "OwlTestRecorder"; }
  // With may_close false the base class is not asked at all.
  bool CanClose() override { return may_close && TWindow::CanClose(); }
  // Logs first, then passes the message on so that the base class still does its own handling.
  void WMDestroy(TMessage& m) override {
    log.push_back("destroy");
    TWindow::WMDestroy(m);
  }
  std::vector<std::string> log;
  bool may_close = true;
};

class Louder : public Recorder {
 public:
  // The Recorder constructor has already registered its kPing response, so this later one takes
  // its place: the result is 8 and "ping" is not logged.
  explicit Louder(TWindowsObject* parent) : Recorder(parent, "louder") {
    RespondTo(kPing, [this](TMessage& m) {
      log.push_back("PING");
      m.Result = 8;
    });
  }
};

TEST(WindowObjects, ResponsesAreChosenByMessageAndControlNumber) {
  Recorder r(nullptr);
  r.Attr.Style = WS_POPUP;
  ASSERT_TRUE(r.Create());
  EXPECT_EQ(TWindowsObject::FromHandle(r.HWindow), &r);
  EXPECT_EQ(SendMessage(r.HWindow, kPing, 3, 0), 7);
  SendMessage(r.HWindow, WM_COMMAND, 300, 0);
  SendMessage(r.HWindow, WM_COMMAND, 301, 0);  // no response: default procedure
  SendMessage(r.HWindow, WM_COMMAND, 0xFFFC, 0);  // ids are 16-bit: control -4
  char text[32];
  // GetWindowText returns the length of the title, and "recorder" has eight letters.
  EXPECT_EQ(GetWindowText(r.HWindow, text, sizeof text), 8) << "default procedure keeps the title";
  EXPECT_EQ(r.log, (std::vector<std::string>{"ping 3", "command 300", "command -4"}));
}

TEST(WindowObjects, ADerivedClassReplacesAResponse) {
  Louder l(nullptr);
  l.Attr.Style = WS_POPUP;
  ASSERT_TRUE(l.Create());
  EXPECT_EQ(SendMessage(l.HWindow, kPing, 0, 0), 8);
  EXPECT_EQ(l.log, (std::vector<std::string>{"PING"}));
}

TEST(WindowObjects, TheObjectAndItsWindowPartInEitherOrder) {
  auto r = std::make_unique<Recorder>(nullptr);
  r->Attr.Style = WS_POPUP;
  ASSERT_TRUE(r->Create());
  HWND hwnd = r->HWindow;
  // DestroyWindow delivers WM_DESTROY before it returns, so the log and HWindow can be checked
  // straight away.
  DestroyWindow(hwnd);
  EXPECT_EQ(r->HWindow, 0) << "the window's end detaches the object";
  EXPECT_EQ(r->log, (std::vector<std::string>{"destroy"}));

  // A detached object can create a window again. The new handle is saved because the object is
  // gone when it is checked.
  ASSERT_TRUE(r->Create());
  hwnd = r->HWindow;
  r.reset();
  EXPECT_FALSE(IsWindow(hwnd)) << "the object's end destroys its window";
}

TEST(WindowObjects, ChildObjectsGetTheirWindowsWithTheParentsAndCloseAsked) {
  Recorder parent(nullptr);
  parent.Attr.Style = WS_POPUP;
  auto child = std::make_unique<Recorder>(&parent, "child");
  // Set before Create, since GetDlgItem later finds the child window by this number.
  child->Attr.Id = 55;
  // The parent takes ownership below; this plain pointer stays usable while the parent holds the
  // child.
  Recorder* kid = child.get();
  parent.AddChild(std::move(child));
  ASSERT_TRUE(parent.Create());
  ASSERT_NE(kid->HWindow, 0);
  EXPECT_EQ(GetDlgItem(parent.HWindow, 55), kid->HWindow);
  kid->may_close = false;
  parent.CloseWindow();
  EXPECT_NE(parent.HWindow, 0) << "a child refused";
  kid->may_close = true;
  // WM_CLOSE must lead to the same result as CloseWindow, now that the child agrees.
  SendMessage(parent.HWindow, WM_CLOSE, 0, 0);
  EXPECT_EQ(parent.HWindow, 0);
  EXPECT_EQ(kid->HWindow, 0);
}

class TestApp : public TApplication {
 public:
  TestApp() : TApplication("TestApp", SW_HIDE) {}
  // Start needs a main window from here; SW_HIDE above asks for it to stay hidden.
  void InitMainWindow() override {
    auto w = std::make_unique<Recorder>(nullptr, "main");
    w->Attr.Style = WS_POPUP;
    SetMainWindow(std::move(w));
  }
};

TEST(Application, TheLoopEndsWhenTheMainWindowIsDestroyed) {
  TestApp app;
  EXPECT_EQ(Application, &app);
  ASSERT_TRUE(app.Start());
  ASSERT_NE(app.MainWindow->HWindow, 0);
  EXPECT_EQ(WindowText(app.MainWindow->HWindow), "main");
  // Posted messages wait in the queue until MessageLoop runs and are taken in order, so the ping
  // is logged before the window goes. Without the second message the loop would not end.
  PostMessage(app.MainWindow->HWindow, kPing, 1, 0);
  PostMessage(app.MainWindow->HWindow, kDestroyYourself, 0, 0);
  app.MessageLoop();
  // The window is gone but its object still exists, so its log can be read. The cast holds because
  // InitMainWindow made a Recorder.
  auto* main = static_cast<Recorder*>(app.MainWindow);
  EXPECT_EQ(main->log, (std::vector<std::string>{"ping 1", "destroy"}));
  EXPECT_EQ(main->HWindow, 0);
  EXPECT_EQ(app.ExitCode, 0);
}

TEST(Dialogs, OkAndCancelEndTheDialogWithTheirNumbers) {
  TDialog d(nullptr, "SOME_TEMPLATE");
  EXPECT_EQ(d.TemplateName, "SOME_TEMPLATE");
  TMessage m;
  // The responses are called directly, with no dialog on screen; the later call replaces the
  // earlier result.
  d.Cancel(m);
  EXPECT_EQ(d.Result(), IDCANCEL);
  d.Ok(m);
  EXPECT_EQ(d.Result(), IDOK);
}

}  // namespace
}  // namespace vez
