// The quick-help popup: its text from consecutive strings, the markup set
// in pixels, the choice of width, where it opens, how it looks and what
// closes it.
#include "ui/quick_help.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resources.h"
#include "platform/user/dialog_box.h"
#include "platform/user/user.h"
#include "tests/ui/ui_fixture.h"
#include "ui/base_dialog.h"

namespace vez {
namespace {

// Button 1 holds the focus that the popup must give back, and static control 1000 provides the
// width for the tallest texts.
constexpr const char* kCallerScript = R"(
HELP_CALLER DIALOG 20, 20, 120, 80
STYLE WS_POPUP | WS_VISIBLE | WS_CAPTION
BEGIN
  CONTROL "Ok", 1, "Button", BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 10, 40, 14
  CONTROL "", 1000, "Static", SS_LEFT, 0, 60, 110, 8
END
)";

// Help texts are put into a module of the test's own, so their numbers do not meet the program's
// strings. The destructor closes a popup that a test left open while the caller dialog, the fonts
// and the backend still exist.
class QuickHelp : public UiTest {
 protected:
  QuickHelp() : module_(RegisterModule("QUICKHELPTEST")) {}
  ~QuickHelp() override { CloseQuickHelp(); }

  // Writes eight consecutive strings and blanks those not given. Otherwise a string left by an
  // earlier case could be read as the continuation of a text that ends in an at sign.
  void Strings(UINT first, const std::vector<std::string>& texts) {
    for (std::size_t i = 0; i < 8; ++i) {
      RegisterString(module_, first + static_cast<UINT>(i), i < texts.size() ? texts[i] : "");
    }
  }
  TQuickHelp* Show(const std::string& text, HWND caller = 0, POINT cursor = {320, 240}) {
    Strings(500, {text});
    // The cursor has to be placed before the call, since the popup takes its position from it.
    SetCursorPos(cursor.x, cursor.y);
    return ShowQuickHelp(caller, 500, module_);
  }
  // The default width of 1000 is wide enough for the short samples, so their lines break only at
  // the markup.
  HelpLayout Lay(const std::string& text, int width = 1000) {
    HDC dc = CreateCompatibleDC(0);
    HelpLayout l = LayOutHelpText(dc, fonts_, text, width);
    DeleteDC(dc);
    return l;
  }
  // Expected positions are computed from the same font as the layout instead of being fixed pixel
  // numbers. The old font is selected back before the context is deleted, so that the font in
  // fonts_ is no longer in use there.
  int Width(const std::string& text) {
    HDC dc = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(dc, fonts_.Get(HelpFont::Normal));
    const int w = GetTextExtentPoint(dc, text).cx;
    SelectObject(dc, old);
    DeleteDC(dc);
    return w;
  }
  int Blank() { return Width(" "); }
  // A dialog the popup explains a control of, at the screen's top left.
  HWND Caller() {
    // The script must be registered before the dialog is created, because the dialog finds its
    // template by name. The fixture keeps the dialog, so the returned handle stays good after this
    // function.
    AddDialog(kCallerScript);
    caller_ = std::make_unique<TBaseDialog>(nullptr, "HELP_CALLER");
    EXPECT_TRUE(caller_->Create());
    backend_.RunPending();
    return caller_->HWindow;
  }

  HINSTANCE module_;
  HelpFonts fonts_;
  std::unique_ptr<TBaseDialog> caller_;
};

// An at sign at the end joins the next string and is itself dropped. A string of one character
// ends the text without being part of it, even as the very first string, so "a" alone gives
// nothing.
TEST_F(QuickHelp, TextRunsOverStringsThatEndInAnAtSign) {
  struct Case {
    std::vector<std::string> strings;
    std::string text;
  } cases[] = {
      {{"First part, @", "second part."}, "First part, second part."},
      {{"One.", "Not this."}, "One."},
      {{"Goes on@", "x", "never read"}, "Goes on"},  // a one-character string ends it
      {{"Goes on@", ""}, "Goes on"},
      {{"a"}, ""},
  };
  for (const Case& c : cases) {
    Strings(600, c.strings);
    EXPECT_EQ(AssembleHelpText(module_, 600), c.text);
  }
  // Five strings give 254 characters each once the at signs are gone, 1270 in all, which is more
  // than the limit. The first three fill positions 0 to 761, so position 762 must hold the first
  // d; an at sign left in would shift it.
  Strings(600, {std::string(254, 'a') + "@", std::string(254, 'b') + "@", std::string(254, 'c') + "@",
                std::string(254, 'd') + "@", std::string(254, 'e')});
  const std::string long_text = AssembleHelpText(module_, 600);
  ASSERT_EQ(long_text.size(), kMaxHelpText);
  EXPECT_EQ(long_text.substr(762, 2), "dd");
  EXPECT_EQ(long_text.find('@'), std::string::npos);
}

TEST_F(QuickHelp, MarkupMovesTheWordsByWholeBlankWidths) {
  const int blank = Blank();
  const HelpLayout broken = Lay("one~Rtwo");
  ASSERT_EQ(broken.pieces.size(), 2u);
  EXPECT_EQ(broken.pieces[1].x, 0);
  EXPECT_GT(broken.pieces[1].y, 0);
  // Both lines are equally high, so the second line's top is half of the whole height.
  EXPECT_EQ(broken.height, 2 * broken.pieces[1].y);

  // ~D2 indents the lines after it by ten blank widths, not its own line.
  const HelpLayout indented = Lay("one~D2 two~Rthree~Rfour");
  ASSERT_EQ(indented.pieces.size(), 4u);
  // The second word still follows on the first line, one blank after "one"; the indent shows only
  // after the next line break, and it holds for the line after that too.
  EXPECT_EQ(indented.pieces[1].x, indented.pieces[0].x + Width("one") + blank);
  EXPECT_EQ(indented.pieces[2].x, 10 * blank);
  EXPECT_EQ(indented.pieces[3].x, 10 * blank);

  const HelpLayout tabbed = Lay("a~Tb");
  ASSERT_EQ(tabbed.pieces.size(), 2u);
  // The tab leads to a column counted from the line's start, five blanks in, and not to a distance
  // after the "a".
  EXPECT_EQ(tabbed.pieces[1].x, 5 * blank);

  // A command inside a word sets its pieces side by side.
  const HelpLayout glued = Lay("~Bbold~N.");
  ASSERT_EQ(glued.pieces.size(), 2u);
  EXPECT_EQ(glued.pieces[0].font, HelpFont::Bold);
  EXPECT_EQ(glued.pieces[1].font, HelpFont::Normal);
  EXPECT_EQ(glued.pieces[1].y, glued.pieces[0].y);
}

TEST_F(QuickHelp, AWordThatPassesTheEdgeStartsTheNextLineAtTheIndent) {
  // The width leaves two spare pixels after the second word. That is enough only because the first
  // line is not indented by ~D1; the third word then wraps and starts five blanks in.
  const HelpLayout l = Lay("~D1aaaa bbbb cccc", Width("aaaa bbbb") + 2);
  ASSERT_EQ(l.pieces.size(), 3u);
  EXPECT_EQ(l.pieces[1].y, 0);
  EXPECT_GT(l.pieces[2].y, 0);
  EXPECT_EQ(l.pieces[2].x, 5 * Blank());
}

TEST_F(QuickHelp, ATallTextIsSetWiderAndWiderStill) {
  const std::string words = "Words enough to fill a few lines of the narrow popup. ";
  EXPECT_EQ(Show("Short.")->TextWidth(), kHelpFirstWidth);
  const TQuickHelp* wider = Show(words + words);
  ASSERT_NE(wider, nullptr);
  EXPECT_EQ(wider->TextWidth(), kHelpSecondWidth);
  // Shows why the text was widened: at the first width it is less than four times as wide as high,
  // in whole numbers.
  EXPECT_LT(kHelpFirstWidth / Lay(words + words, kHelpFirstWidth).height, 4);
  RECT r;
  GetWindowRect(wider->HWindow, &r);
  // The window is 20 pixels larger than the text in each direction.
  EXPECT_EQ(r.width(), kHelpSecondWidth + 20);
  EXPECT_EQ(r.height(), wider->Layout().height + 20);

  // Still too tall at 282: as wide as the caller's control 1000 less 18.
  const HWND caller = Caller();
  RECT marker;
  GetWindowRect(GetDlgItem(caller, kHelpWidthControl), &marker);
  // Nine copies of the sentence, chained over three strings by at signs, make a text that is still
  // too tall at the second width.
  Strings(500, {words + words + words + "@", words + words + words + "@", words + words + words});
  const TQuickHelp* widest = ShowQuickHelp(caller, 500, module_);
  ASSERT_NE(widest, nullptr);
  EXPECT_EQ(widest->TextWidth(), marker.width() - 18);
}

TEST_F(QuickHelp, NothingIsShownForTextNumbersZeroAndOneOrAnEmptyText) {
  // Both numbers have a text here, so it is the number that is refused and not a missing string.
  Strings(0, {"Text zero", "Text one"});
  EXPECT_EQ(ShowQuickHelp(0, 0, module_), nullptr);
  EXPECT_EQ(ShowQuickHelp(0, 1, module_), nullptr);
  EXPECT_EQ(Show(""), nullptr);
  EXPECT_EQ(OpenQuickHelp(), nullptr);
}

TEST_F(QuickHelp, OpensAtTheCursorAndStaysOnTheScreenAndInTheCaller) {
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  // A popup centred on a corner would hang over two edges of the screen, so each corner tests two
  // corrections at once. The screen's middle needs none.
  const POINT corners[] = {{0, 0}, {sw - 1, 0}, {0, sh - 1}, {sw - 1, sh - 1}, {sw / 2, sh / 2}};
  for (POINT c : corners) {
    const TQuickHelp* popup = Show("A text of a few words to show.", 0, c);
    ASSERT_NE(popup, nullptr);
    RECT r;
    GetWindowRect(popup->HWindow, &r);
    EXPECT_GE(r.left, 0) << c.x << "," << c.y;
    EXPECT_GE(r.top, 0) << c.x << "," << c.y;
    EXPECT_LE(r.right, sw) << c.x << "," << c.y;
    EXPECT_LE(r.bottom, sh) << c.x << "," << c.y;
  }
  const TQuickHelp* centred = Show("Centred.", 0, POINT{sw / 2, sh / 2});
  RECT r;
  GetWindowRect(centred->HWindow, &r);
  EXPECT_EQ(r.left, sw / 2 - r.width() / 2);
  EXPECT_EQ(r.top, sh / 2 - r.height() / 2);

  // Over the caller's bottom right corner it is pulled inside its client area.
  const HWND caller = Caller();
  RECT client;
  GetClientRect(caller, &client);
  // The last pixel inside the client area, turned into screen coordinates because the cursor and
  // the popup's rectangle use those.
  POINT far{client.right - 1, client.bottom - 1};
  ClientToScreen(caller, &far);
  const TQuickHelp* inside = Show("Pulled inside.", caller, far);
  GetWindowRect(inside->HWindow, &r);
  POINT origin{0, 0};
  ClientToScreen(caller, &origin);
  // The popup is moved just as far as needed: its right and bottom edges end up exactly on those
  // of the client area.
  EXPECT_EQ(r.right, origin.x + client.width());
  EXPECT_EQ(r.bottom, origin.y + client.height());
}

TEST_F(QuickHelp, PaintsAGreenRoundedBoxOnARaisedFace) {
  const TQuickHelp* popup = Show("~BTitle~N~RSome words.");
  ASSERT_NE(popup, nullptr);
  const Raster shown = backend_.Snapshot(popup->HWindow);
  // The samples go from outside to inside: light upper left edge, dark lower right edge, grey face
  // at 2, the box's border at 5, and the box's fill near its lower right corner.
  EXPECT_EQ(shown.GetPixel(0, 0), kColorWhite);
  EXPECT_EQ(shown.GetPixel(shown.width() - 1, shown.height() - 1), kColorGray);
  EXPECT_EQ(shown.GetPixel(2, shown.height() / 2), kColorLightGray);
  EXPECT_EQ(shown.GetPixel(5, shown.height() / 2), kColorBlack);  // the box's border
  EXPECT_EQ(shown.GetPixel(shown.width() - 8, shown.height() - 8), kHelpBoxColour);
  int dark = 0;
  // The count starts nine pixels in, so the black border at 5 does not count as text.
  for (int y = 9; y < shown.height() - 9; ++y) {
    for (int x = 9; x < shown.width() - 9; ++x) dark += shown.GetPixel(x, y) == kColorBlack;
  }
  EXPECT_GT(dark, 20);  // the text
}

// The table covers press and release of both buttons. Only the right press leaves the popup open.
TEST_F(QuickHelp, ClosesAtTheNamedButtonEventsAndGivesTheFocusBack) {
  const HWND caller = Caller();
  const HWND ok = GetDlgItem(caller, 1);
  struct Case {
    const char* what;
    bool right;
    bool down;
    bool closes;
  } cases[] = {{"left press", false, true, true},
               {"left release", false, false, true},
               {"right release", true, false, true},
               {"right press", true, true, false}};
  for (const Case& c : cases) {
    // The focus is set before the popup opens, because this is the window that must have it again
    // after closing.
    SetFocus(ok);
    TQuickHelp* popup = Show("Closes or not.", caller);
    ASSERT_NE(popup, nullptr) << c.what;
    // The handle is kept apart, since the popup object must not be touched once the message may
    // have closed it.
    const HWND window = popup->HWindow;
    EXPECT_EQ(GetCapture(), window) << c.what;
    const UINT message = c.right ? (c.down ? WM_RBUTTONDOWN : WM_RBUTTONUP) : (c.down ? WM_LBUTTONDOWN : WM_LBUTTONUP);
    PostMessage(window, message, 0, MAKELONG(3, 3));
    backend_.RunPending();
    EXPECT_EQ(IsWindow(window) == 0, c.closes) << c.what;
    if (c.closes) {
      EXPECT_EQ(OpenQuickHelp(), nullptr) << c.what;
      EXPECT_EQ(GetCapture(), 0) << c.what;
      EXPECT_EQ(GetFocus(), ok) << c.what;
    }
    // Needed after the right press, whose popup is still open and would run into the next case.
    CloseQuickHelp();
  }
}

TEST_F(QuickHelp, ATitleComesInBoldOnALineOfItsOwn) {
  Strings(500, {"The explanation."});
  const TQuickHelp* popup = ShowQuickHelp(0, 500, module_, "Name");
  ASSERT_NE(popup, nullptr);
  ASSERT_GE(popup->Layout().pieces.size(), 2u);
  EXPECT_EQ(popup->Layout().pieces[0].text, "Name");
  EXPECT_EQ(popup->Layout().pieces[0].font, HelpFont::Bold);
  // A second piece below the first proves the line break after the title.
  EXPECT_GT(popup->Layout().pieces[1].y, 0);
}

}  // namespace
}  // namespace vez
