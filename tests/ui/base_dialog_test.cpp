// The dialog base class: templates get the toolkit's class and font, the
// dialog its look, its help topic from control -2, and its minimum size.
#include "ui/base_dialog.h"

#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "platform/user/control_styles.h"
#include "platform/user/dialog_template.h"
#include "tests/ui/ui_fixture.h"
#include "ui/help_request.h"
#include "ui/toolkit_classes.h"

namespace vez {
namespace {

// PLAIN names neither class nor font, so both must come from the toolkit. OWN names both and must
// keep them. CHILD has no controls, so it has no help topic of its own and can only pass a request
// on.
constexpr const char* kScript = R"(
PLAIN DIALOG 10, 10, 100, 60
STYLE WS_POPUP | WS_VISIBLE | WS_CAPTION
BEGIN
  CONTROL "", -4, "UpPlate", WS_DISABLED, 0, 0, 100, 30
  CONTROL "0,25", -2, "Static", SS_LEFT | NOT WS_VISIBLE, 0, 0, 10, 10
  CONTROL "Label", 200, "Static", SS_LEFT, 4, 34, 40, 10
  CONTROL "", 100, "Edit", WS_BORDER | WS_TABSTOP, 50, 34, 40, 12
END
OWN DIALOG 10, 10, 100, 60
STYLE WS_POPUP | WS_VISIBLE
CLASS "#32770"
FONT 8, "Helv"
BEGIN
  CONTROL "5", -2, "Static", SS_LEFT, 0, 0, 10, 10
END
CHILD DIALOG 10, 10, 60, 30
STYLE WS_POPUP | WS_VISIBLE
BEGIN
END
)";

class BaseDialog : public UiTest {
 protected:
  // The log of help requests outlives a single dialog, so it is emptied here; the tests below
  // count its entries from zero.
  void SetUp() override {
    AddDialog(kScript);
    ClearHelpRequests();
  }
  // Compiles the script afresh, passes the named dialog through BuildToolkitTemplate and parses
  // the result back, so the tests compare fields instead of raw bytes. A name the script lacks
  // gives an empty template, which the checks on class and items then catch.
  static DialogTemplate Built(const char* name) {
    std::vector<CompiledDialog> all;
    std::string error;
    EXPECT_TRUE(CompileDialogScript(kScript, &all, &error)) << error;
    for (const CompiledDialog& d : all) {
      if (d.name != name) continue;
      DialogTemplate t;
      EXPECT_TRUE(ParseDialogTemplate(BuildToolkitTemplate(d.bytes), &t));
      return t;
    }
    return {};
  }
};

TEST_F(BaseDialog, TemplatesWithoutClassOrFontGetTheToolkitsOwn) {
  const DialogTemplate plain = Built("PLAIN");
  EXPECT_EQ(plain.class_name, kToolkitDialogClass);
  EXPECT_TRUE(plain.style & DS_SETFONT);
  EXPECT_EQ(plain.face, "System");
  EXPECT_EQ(plain.point_size, 10);
  // Stops the test here if items are missing, because the next lines index the list. The items
  // keep the script's order: 1 is the hidden help control, 3 the edit.
  ASSERT_EQ(plain.items.size(), 4u);
  EXPECT_EQ(plain.items[3].class_name, "Edit");
  EXPECT_EQ(plain.items[1].text, "0,25");

  const DialogTemplate own = Built("OWN");
  EXPECT_EQ(own.class_name, "#32770");
  EXPECT_EQ(own.face, "Helv");
  EXPECT_EQ(own.point_size, 8);

  // Three bytes are too few for a template; the builder answers such input with an empty result.
  const std::vector<BYTE> cut{1, 2, 3};
  EXPECT_TRUE(BuildToolkitTemplate(cut).empty());
}

TEST_F(BaseDialog, DialogHasTheGreyFaceAndTheSystemFont) {
  TBaseDialog d(nullptr, "PLAIN");
  ASSERT_TRUE(d.Create());
  backend_.RunPending();
  LOGFONT lf;
  ASSERT_TRUE(GetObject(static_cast<HFONT>(SendMessage(d.HWindow, WM_GETFONT, 0, 0)), &lf));
  EXPECT_STREQ(lf.lfFaceName, "System");
  // A negative height means the height of the characters without the leading. At 96 dots per inch,
  // 10 points are 10 * 96 / 72 = 13.3, cut to 13.
  EXPECT_EQ(lf.lfHeight, -13);
  const Raster face = Capture(d.HWindow);
  RECT client;
  GetClientRect(d.HWindow, &client);
  POINT origin{0, 0};
  ClientToScreen(d.HWindow, &origin);
  RECT w;
  GetWindowRect(d.HWindow, &w);
  // The captured picture starts at the window's corner, frame and caption included, so client
  // coordinates need this offset before they can be used as pixel positions.
  const int cx = origin.x - w.left, cy = origin.y - w.top;
  // Near the bottom right corner of the client area the bare face shows, since the plate covers
  // the upper half alone (30 of 60 units).
  EXPECT_EQ(face.GetPixel(cx + client.width() - 3, cy + client.height() - 3), kColorLightGray);
  EXPECT_EQ(face.GetPixel(cx, cy + 2), kColorWhite) << "the raised panel's left edge";
}

// A dialog made over another dialog is owned by it: the dialog object is
// found from its window like any window object.
TEST_F(BaseDialog, ADialogsObjectIsFoundFromItsWindow) {
  TBaseDialog parent(nullptr, "PLAIN");
  ASSERT_TRUE(parent.Create());
  EXPECT_EQ(TWindowsObject::FromHandle(parent.HWindow), &parent);
  // The handle is copied first, so the lookup after Destroy still asks about the old window
  // whatever the object's field holds by then.
  const HWND window = parent.HWindow;
  parent.Destroy();
  EXPECT_EQ(TWindowsObject::FromHandle(window), nullptr);
}

TEST_F(BaseDialog, ControlColorRequestsGetTheToolkitColours) {
  TBaseDialog d(nullptr, "PLAIN");
  ASSERT_TRUE(d.Create());
  HDC dc = CreateCompatibleDC(0);
  const HWND label = GetDlgItem(d.HWindow, 200), edit = GetDlgItem(d.HWindow, 100);
  // WM_CTLCOLOR takes the control in the low word and its kind in the high word. The answer is the
  // brush, and the colours are set on dc as a side effect, so each colour check below reads what
  // the latest request left there.
  auto ask = [&](HWND c, int kind) {
    return static_cast<HBRUSH>(SendMessage(d.HWindow, WM_CTLCOLOR, dc, MAKELONG(c, kind)));
  };
  EXPECT_EQ(BrushColor(ask(label, CTLCOLOR_STATIC)), kColorLightGray);
  EXPECT_EQ(GetBkColor(dc), kColorLightGray);
  EXPECT_EQ(BrushColor(ask(edit, CTLCOLOR_EDIT)), kColorWhite);
  HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
  // A brush stored under this property replaces the standard one: the same handle comes back, and
  // the background colour follows the brush's colour.
  SetProp(edit, "BKBRUSH", yellow);
  EXPECT_EQ(ask(edit, CTLCOLOR_EDIT), yellow);
  EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 0));
  EnableWindow(edit, false);
  ask(edit, CTLCOLOR_EDIT);
  EXPECT_EQ(GetTextColor(dc), kColorGray);
  d.Destroy();
  // The property must be gone once the dialog is destroyed. The brush was made by the test, which
  // deletes it itself.
  EXPECT_EQ(GetProp(edit, "BKBRUSH"), 0);
  DeleteObject(yellow);
  DeleteDC(dc);
}

TEST_F(BaseDialog, HelpTopicComesFromControlMinusTwo) {
  TBaseDialog d(nullptr, "PLAIN");
  ASSERT_TRUE(d.Create());
  // The topic is the number after the comma: "0,25" gives 25.
  EXPECT_EQ(d.HelpContext, 25);
  SendMessage(d.HWindow, WM_HELPREQUEST, 0, 0);
  ASSERT_EQ(HelpRequests().size(), 1u);
  EXPECT_EQ(HelpRequests()[0].context, 25u);
  EXPECT_NE(HelpRequests()[0].file.find("krv.hlp"), std::string::npos);

  TBaseDialog own(nullptr, "OWN");
  ASSERT_TRUE(own.Create());
  EXPECT_EQ(own.HelpContext, 0) << "\"5\" names no topic";
  // With kNoHelp the request ends at this dialog, so the count stays at the one entry that the
  // first dialog made.
  own.HelpContext = kNoHelp;
  SendMessage(own.HWindow, WM_HELPREQUEST, 0, 0);
  EXPECT_EQ(HelpRequests().size(), 1u);
}

// A context of 0 hands the request to the parent, whose topic 25 is logged; kNoHelp, in the test
// above, logs nothing.
TEST_F(BaseDialog, HelpRequestWithoutATopicGoesToThePopupParent) {
  TBaseDialog parent(nullptr, "PLAIN");
  ASSERT_TRUE(parent.Create());
  TBaseDialog child(&parent, "CHILD");
  ASSERT_TRUE(child.Create());
  EXPECT_EQ(child.HelpContext, 0);
  SendMessage(child.HWindow, WM_HELPREQUEST, 0, 0);
  ASSERT_EQ(HelpRequests().size(), 1u);
  EXPECT_EQ(HelpRequests()[0].context, 25u);
}

TEST_F(BaseDialog, ControlMinusFourGivesTheMinimumTrackingSize) {
  TBaseDialog d(nullptr, "PLAIN");
  ASSERT_TRUE(d.Create());
  RECT dialog, marker;
  GetWindowRect(d.HWindow, &dialog);
  GetWindowRect(GetDlgItem(d.HWindow, kTrackingSizeControl), &marker);
  // One long holds both limits, the width in the low word and the height in the high word. The
  // width runs from the dialog's left edge to the marker's right edge, the height is twice the
  // distance down to the marker's bottom, and a dialog frame is added to each. A marker ending 100
  // across and 40 down gives 100 and 80 before the frames.
  const DWORD stored = static_cast<DWORD>(GetWindowLong(d.HWindow, kMinTrackSizeOffset));
  EXPECT_EQ(LOWORD(stored), marker.right - dialog.left + GetSystemMetrics(SM_CXDLGFRAME));
  EXPECT_EQ(HIWORD(stored), 2 * (marker.bottom - dialog.top) + GetSystemMetrics(SM_CYDLGFRAME));
  MINMAXINFO info;
  SendMessage(d.HWindow, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, LOWORD(stored));
  EXPECT_EQ(SendMessage(d.HWindow, WM_SETMINTRACKSIZE, 0, 0), static_cast<LRESULT>(stored));
}

// Each panel remembers its own place before a move: a panel moved while
// another one is on its way still repaints where the other one was.
WNDPROC panel_proc = nullptr;
// Zero switches the nested move off, so the replaced procedure then just passes messages through.
HWND moved_meanwhile = 0;

// The panel's own procedure runs first, so the panel has noted its old place before the other one
// moves. The nested SetWindowPos then completes the second panel's whole move inside the first
// one's.
LRESULT MovesAnotherPanel(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT r = CallWindowProc(panel_proc, hwnd, message, wParam, lParam);
  if (message == WM_WINDOWPOSCHANGING && moved_meanwhile != 0) {
    SetWindowPos(moved_meanwhile, 0, 70, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return r;
}

TEST_F(BaseDialog, PanelsMovingTogetherRepaintBothOfTheirOldPlaces) {
  TBaseDialog d(nullptr, "PLAIN");
  ASSERT_TRUE(d.Create());
  auto panel = [&](int x) {
    return CreateWindow(kUpPlateClass, "", WS_CHILD | WS_VISIBLE, x, 0, 10, 10, d.HWindow, 0,
                        0, nullptr);
  };
  const HWND first = panel(0), second = panel(60);
  backend_.RunPending();
  // Empties the update region, so what is found dirty later comes from the two moves alone.
  ValidateRect(d.HWindow, nullptr);
  // Must be filled before the procedure is replaced, since the new one calls through it.
  panel_proc = reinterpret_cast<WNDPROC>(GetWindowLongPtr(first, GWL_WNDPROC));
  SetWindowLongPtr(first, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(MovesAnotherPanel));
  moved_meanwhile = second;
  // The first panel goes from 0,0 to 60,40 and the second from 60,0 to 70,0. With panels of 10 by
  // 10 the dirty area spans 0 to 80 across and 0 to 50 down. Were the old place shared, the second
  // panel's 60 would overwrite the first one's 0, and the left edge would come out as 60.
  SetWindowPos(first, 0, 60, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  moved_meanwhile = 0;
  RECT dirty;
  ASSERT_TRUE(GetUpdateRect(d.HWindow, &dirty, false));
  EXPECT_EQ(dirty.left, 0) << "where the first panel was";
  EXPECT_EQ(dirty.top, 0);
  EXPECT_EQ(dirty.right, 80) << "where the second panel went";
  EXPECT_EQ(dirty.bottom, 50) << "where the first panel went";
}

}  // namespace
}  // namespace vez
