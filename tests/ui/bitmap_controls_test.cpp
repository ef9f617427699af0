// The toolkit's controls as a person uses them: check boxes showing the
// image of their state, the "CLICK" property, bitmap push buttons, the
// inversion message, the value control and the spin button's ticks.
#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "platform/user/control_styles.h"
#include "platform/user/dialog_box.h"
#include "tests/ui/ui_fixture.h"
#include "ui/base_dialog.h"
#include "ui/bitmap_buttons.h"
#include "ui/spin_button.h"
#include "ui/toolkit_setup.h"

namespace vez {
namespace {

// A text beginning with "@" names a bitmap to show in place of words. Edit 100 starts at 10, the
// number from which the spin tests count up and down.
constexpr const char* kScript = R"(
CONTROLS_TEST DIALOG 0, 0, 160, 120
STYLE WS_POPUP | WS_VISIBLE | WS_CAPTION
BEGIN
  CONTROL "Beep", 300, "Button", BS_AUTOCHECKBOX | WS_TABSTOP, 4, 4, 60, 10
  CONTROL "Radio", 301, "Button", BS_AUTORADIOBUTTON | WS_TABSTOP, 4, 16, 60, 10
  CONTROL "@MORE", 500, "Button", BS_PUSHBUTTON | WS_TABSTOP, 4, 30, 16, 12
  CONTROL "Ok", 1, "Button", BS_DEFPUSHBUTTON | WS_TABSTOP, 30, 30, 40, 12
  CONTROL "10", 100, "Edit", WS_BORDER | WS_TABSTOP, 4, 50, 40, 12
  CONTROL "", 1100, "TCONTROL", 257, 46, 48, 8, 16
  CONTROL "@QH", 201, "TCONTROL", 12, 70, 48, 30, 20
  CONTROL "42", 200, "TCONTROL", 12, 4, 70, 30, 10
END
)";

class BitmapControls : public UiTest {
 protected:
  void SetUp() override {
    AddDialog(kScript);
    dialog_ = std::make_unique<TBaseDialog>(nullptr, "CONTROLS_TEST");
    ASSERT_TRUE(dialog_->Create());
    // Lets the first painting and other waiting messages finish, so that each test starts from a
    // settled dialog.
    backend_.RunPending();
  }
  HWND Item(int id) const { return GetDlgItem(dialog_->HWindow, id); }
  std::string FieldText() const { return WindowText(Item(100)); }
  // Gives null both when the window has no toolkit object and when the object is of another type,
  // so a non-null answer also proves the class.
  template <typename T>
  T* ObjectOf(int id) const {
    return dynamic_cast<T*>(TToolkitControl::FromHandle(Item(id)));
  }

  std::unique_ptr<TBaseDialog> dialog_;
};

TEST_F(BitmapControls, SetUpReplacesButtonsAndAttachesTheSpinButton) {
  EXPECT_NE(ObjectOf<TBitmapCheck>(300), nullptr);
  EXPECT_TRUE(ObjectOf<TBitmapCheck>(301)->radio);
  EXPECT_NE(ObjectOf<TBitmapButton>(500), nullptr);
  EXPECT_TRUE(ObjectOf<TBitmapButton>(1)->is_default);
  ASSERT_NE(ObjectOf<TSpinButton>(1100), nullptr);
  // The link to the edit is made during the dialog's set-up; the stepping tests rely on it.
  EXPECT_EQ(ObjectOf<TSpinButton>(1100)->Field, Item(100));
  // DLGC_STATIC tells the dialog's keyboard handling to treat the value control as plain text.
  EXPECT_EQ(SendMessage(Item(200), WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

// The index is a sum: 1 for checked, plus 2 for pressed or 4 for disabled. Checked and pressed
// gives 1 + 2 = 3, checked and disabled 1 + 4 = 5. Both the object's own index and the pixels on
// screen are compared, so a right index with a stale picture still fails.
TEST_F(BitmapControls, CheckBoxShowsTheImageOfItsState) {
  struct Case {
    bool checked, enabled, pressed;
    int image;
  } cases[] = {{false, true, false, 0}, {true, true, false, 1}, {false, true, true, 2},
               {true, true, true, 3},   {false, false, false, 4}, {true, false, false, 5}};
  const Raster strip = *BitmapPixels(ToolkitBitmap("BMP_CHECKBOX"));
  const HWND box = Item(300);
  for (const Case& k : cases) {
    CheckDlgButton(dialog_->HWindow, 300, k.checked);
    EnableWindow(box, k.enabled);
    SendMessage(box, BM_SETSTATE, k.pressed, 0);
    EXPECT_EQ(ObjectOf<TBitmapCheck>(300)->ImageIndex(), k.image);
    const Raster shown = Capture(box);
    // The images are 13 high and centred in the box's height, at its left edge. The helper answers
    // which of the strip's six images stands there.
    EXPECT_EQ(StripImageAt(shown, 0, (shown.height() - 13) / 2, strip, 6), k.image)
        << k.checked << k.enabled << k.pressed;
    // Releases the button before the next case changes its check mark or enabled state.
    SendMessage(box, BM_SETSTATE, 0, 0);
  }
}

TEST_F(BitmapControls, ClickPropertyKeepsTheMouseAwayButNotTheProgram) {
  const HWND box = Item(300);
  // The property stops mouse input alone. CheckDlgButton still works, and the object's own flag
  // follows it.
  SetProp(box, kClickProperty, 1);
  backend_.Click(box);
  backend_.DoubleClick(box, POINT{3, 3});
  backend_.RunPending();
  EXPECT_EQ(IsDlgButtonChecked(dialog_->HWindow, 300), 0u);
  CheckDlgButton(dialog_->HWindow, 300, 1);
  EXPECT_EQ(IsDlgButtonChecked(dialog_->HWindow, 300), 1u);
  EXPECT_TRUE(ObjectOf<TBitmapCheck>(300)->checked);
  RemoveProp(box, kClickProperty);
  // The box was checked by the program, so one working click clears it.
  backend_.Click(box);
  backend_.RunPending();
  EXPECT_EQ(IsDlgButtonChecked(dialog_->HWindow, 300), 0u);
}

TEST_F(BitmapControls, AtButtonShowsTheLeftImageAndTheRightOneWhenDisabled) {
  const Raster strip = *BitmapPixels(ToolkitBitmap("MORE"));
  const HWND more = Item(500);
  auto image_shown = [&] {
    const Raster shown = Capture(more);
    // The strip holds two images side by side, and the half in use, 20 by 11, is centred on the
    // button.
    return StripImageAt(shown, (shown.width() - 20) / 2, (shown.height() - 11) / 2, strip, 2);
  };
  EXPECT_EQ(image_shown(), 0);
  EnableWindow(more, false);
  EXPECT_EQ(image_shown(), 1);
  EXPECT_EQ(ObjectOf<TBitmapButton>(500)->ImageIndex(), 1);
}

TEST_F(BitmapControls, InversionMessageInvertsTheWholeButton) {
  const HWND ok = Item(1);
  const Raster normal = Capture(ok);
  // The first parameter switches the inversion on or off. Inverting flips the bits of all three
  // colour channels, so 0xC0C0C0 becomes 0x3F3F3F.
  SendMessage(ok, WM_INVERTBUTTON, 1, 1);
  const Raster inverted = Capture(ok);
  for (int y = 0; y < normal.height(); y += 3) {
    for (int x = 0; x < normal.width(); x += 3) {
      ASSERT_EQ(inverted.GetPixel(x, y), normal.GetPixel(x, y) ^ 0xFFFFFF) << x << "," << y;
    }
  }
  SendMessage(ok, WM_INVERTBUTTON, 0, 1);
  EXPECT_EQ(Capture(ok).GetPixel(5, 5), normal.GetPixel(5, 5));
}

TEST_F(BitmapControls, ValueControlShowsItsTextOrItsBitmap) {
  const Raster text = Capture(Item(200));
  int ink = 0;
  for (int y = 0; y < text.height(); ++y) {
    // A pixel whose red part is below 100 counts as ink; the comparison adds 1 for it and 0
    // otherwise.
    for (int x = 0; x < text.width(); ++x) ink += GetRValue(text.GetPixel(x, y)) < 100;
  }
  EXPECT_GT(ink, 10) << "the digits are drawn";
  const Raster qh = *BitmapPixels(ToolkitBitmap("QH"));
  const Raster shown = Capture(Item(201));
  // The bitmap is a strip of one image, so 0 means that it was found at the left edge, centred in
  // height.
  EXPECT_EQ(StripImageAt(shown, 0, (shown.height() - 20) / 2, qh, 1), 0);
}

class SpinButton : public BitmapControls {
 protected:
  HWND Spin() const { return Item(1100); }
  POINT Upper() const { return POINT{5, 2}; }
  POINT Lower() const {
    RECT r;
    GetClientRect(Spin(), &r);
    return POINT{5, r.height() - 3};
  }
  // Moving the clock makes the timer due, but the step happens when its message is handled, so
  // both calls are needed.
  void Tick() {
    backend_.AdvanceClock(TSpinButton::kTickMs);
    backend_.RunPending();
  }
};

TEST_F(SpinButton, HoldingTheUpArrowStepsByTheTickTable) {
  backend_.MouseDown(Spin(), Upper());
  backend_.RunPending();
  EXPECT_EQ(FieldText(), "11") << "one step at the press";
  int expected = 11;
  for (int tick = 1; tick <= 20; ++tick) {
    Tick();
    // The first tick makes no step, which leaves a pause after the press. After that the step
    // grows with each seventh tick: ticks 2 to 6 add 1, 7 to 13 add 2, 14 to 20 add 3, and the
    // field ends at 11 + 5 + 14 + 21 = 51.
    if (tick >= 2) expected += tick / 7 + 1;
    EXPECT_EQ(FieldText(), std::to_string(expected)) << "tick " << tick;
  }
  EXPECT_EQ(expected, 11 + 5 * 1 + 7 * 2 + 7 * 3);
  backend_.MouseUp(Spin(), Upper());
  backend_.RunPending();
  Tick();
  EXPECT_EQ(FieldText(), std::to_string(expected)) << "the timer stopped";
  // After the release the keyboard focus is in the number field and the mouse is no longer
  // captured.
  EXPECT_EQ(GetFocus(), Item(100));
  EXPECT_EQ(GetCapture(), 0);
}

TEST_F(SpinButton, LeavingThePressedHalfStops) {
  backend_.MouseDown(Spin(), Lower());
  backend_.RunPending();
  EXPECT_EQ(FieldText(), "9");
  backend_.MouseMove(Spin(), Upper());
  backend_.RunPending();
  EXPECT_FALSE(ObjectOf<TSpinButton>(1100)->spinning());
  Tick();
  // Two ticks are needed: the first tick after a press never steps, so a timer still running would
  // show itself at the second.
  Tick();
  EXPECT_EQ(FieldText(), "9");
}

// A number with a point is written back with two decimals, a whole one stays whole, and an empty
// field counts as 0. A step that would leave -10000 to 10000 is not made: 9999.5 + 1 is 10000.5,
// so the value stays and just takes the two-decimal form.
TEST_F(SpinButton, StepsKeepDecimalsAndTheRange) {
  struct Case {
    const char* before;
    bool up;
    const char* after;
  } cases[] = {{"2.5", true, "3.50"},   {"7", true, "8"},           {"", true, "1"},
               {"10000", true, "10000"}, {"-10000", false, "-10000"}, {"0.25", false, "-0.75"},
               {"9999.5", true, "9999.50"}};
  for (const Case& k : cases) {
    SetWindowText(Item(100), k.before);
    const POINT at = k.up ? Upper() : Lower();
    // A click is a press and a release without moving the clock, so it gives one step.
    backend_.Click(Spin(), at);
    backend_.RunPending();
    EXPECT_EQ(FieldText(), k.after) << k.before;
  }
}

}  // namespace
}  // namespace vez
