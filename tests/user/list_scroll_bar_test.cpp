// The list box's scroll bar as a person uses it: the track pages towards
// the pointer, the thumb drags the list along, arrows and track repeat
// while held, the wheel scrolls three items a notch, and the bar is there
// only while something scrolls.
#include <gtest/gtest.h>

#include <string>

#include "platform/backend/headless/headless_backend.h"
#include "platform/gdi/gdi.h"
#include "platform/user/control_styles.h"
#include "platform/user/paint_dc.h"
#include "platform/user/user.h"

namespace vez {
namespace {

constexpr int kItems = 20;
constexpr DWORD kRepeatMs = 112;  // the spin button's tick

class ListScrollBar : public ::testing::Test {
 protected:
  ListScrollBar() {
    parent_ = CreateWindow("Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, 0, 0, 0, nullptr);
  }
  ~ListScrollBar() override { DestroyWindow(parent_); }

  HWND Make(int items, DWORD style = 0) {
    list_ = CreateWindow("ListBox", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | style, 10, 10,
                         100, 100, parent_, 202, 0, nullptr);
    for (int i = 0; i < items; ++i) Add(i);
    return list_;
  }
  void Add(int i) {
    const std::string text = "item " + std::to_string(i);
    SendMessage(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  int Top() const { return static_cast<int>(SendMessage(list_, LB_GETTOPINDEX, 0, 0)); }
  int Rows() const {
    RECT c;
    GetClientRect(list_, &c);
    return c.height() / static_cast<int>(SendMessage(list_, LB_GETITEMHEIGHT, 0, 0));
  }
  int MaxTop() const { return kItems - Rows(); }
  // Points of the bar, in the list's client coordinates.
  int BarX() const {
    RECT c;
    GetClientRect(list_, &c);
    return c.right + GetSystemMetrics(SM_CXVSCROLL) / 2;
  }
  int Side() const { return GetSystemMetrics(SM_CXVSCROLL); }
  int ClientBottom() const {
    RECT c;
    GetClientRect(list_, &c);
    return c.bottom;
  }
  // Where the thumb's top is for a list scrolled to top.
  int ThumbTop(int top) const {
    const int room = ClientBottom() - 3 * Side();
    return Side() + room * top / MaxTop();
  }
  void Down(POINT p) {
    backend_.MouseDown(list_, p);
    backend_.RunPending();
  }
  void Up(POINT p) {
    backend_.MouseUp(list_, p);
    backend_.RunPending();
  }
  void Wait(DWORD ms) {
    backend_.AdvanceClock(ms);
    backend_.RunPending();
  }

  HeadlessBackend backend_{HeadlessBackend::Options{.unattended = false}};
  HWND parent_ = 0;
  HWND list_ = 0;
};

// A press in the track pages towards the side of the thumb it is on,
// wherever in the list's height that is.
TEST_F(ListScrollBar, TrackPagesTowardsThePointerSideOfTheThumb) {
  struct Case {
    const char* what;
    int start;   // top item before
    int offset;  // from the thumb: negative above it, else below its bottom
    int expected_change_in_rows;
  };
  const Case cases[] = {
      {"thumb at the top, press just below it (upper half)", 0, 2, 1},
      {"thumb at the bottom, press just above it (lower half)", -1, -2, -1},
  };
  for (const Case& c : cases) {
    Make(kItems);
    const int start = c.start < 0 ? MaxTop() : c.start;
    SendMessage(list_, LB_SETTOPINDEX, static_cast<WPARAM>(start), 0);
    const int thumb = ThumbTop(start);
    const int y = c.offset < 0 ? thumb + c.offset : thumb + Side() + c.offset;
    Down(POINT{BarX(), y});
    Up(POINT{BarX(), y});
    EXPECT_EQ(Top(), std::clamp(start + c.expected_change_in_rows * Rows(), 0, MaxTop())) << c.what;
    DestroyWindow(list_);
  }
}

TEST_F(ListScrollBar, DraggingTheThumbScrollsTheListAsItMoves) {
  Make(kItems);
  const POINT grab{BarX(), ThumbTop(0) + Side() / 2};
  Down(grab);
  backend_.MouseMove(list_, POINT{grab.x, ClientBottom() - Side()});
  backend_.RunPending();
  EXPECT_EQ(Top(), MaxTop()) << "the list follows before the release";
  backend_.MouseMove(list_, POINT{grab.x, ClientBottom() + 40});
  backend_.RunPending();
  EXPECT_EQ(Top(), MaxTop()) << "past the end stays at the end";
  backend_.MouseMove(list_, POINT{grab.x, (ThumbTop(0) + ThumbTop(MaxTop())) / 2 + Side() / 2});
  backend_.RunPending();
  EXPECT_NEAR(Top(), MaxTop() / 2, 1) << "half way down the track, half way down the list";
  Up(POINT{grab.x, 0});
  const int kept = Top();
  backend_.MouseMove(list_, POINT{grab.x, ClientBottom()});
  backend_.RunPending();
  EXPECT_EQ(Top(), kept) << "the release ends the drag";
  EXPECT_EQ(GetCapture(), 0);
}

// Held down, an arrow steps once at once, waits a tick, then steps every
// tick while the pointer stays on it; the track pages until the thumb
// reaches the pointer.
TEST_F(ListScrollBar, HeldArrowsAndTrackRepeat) {
  Make(kItems);
  const POINT down_arrow{BarX(), ClientBottom() - Side() / 2};
  Down(down_arrow);
  EXPECT_EQ(Top(), 1);
  Wait(kRepeatMs);
  EXPECT_EQ(Top(), 1) << "the first tick is a pause";
  Wait(kRepeatMs);
  Wait(kRepeatMs);
  EXPECT_EQ(Top(), 3);
  backend_.MouseMove(list_, POINT{BarX() - 40, down_arrow.y});
  Wait(kRepeatMs);
  EXPECT_EQ(Top(), 3) << "not while the pointer is off the arrow";
  backend_.MouseMove(list_, down_arrow);
  Wait(kRepeatMs);
  EXPECT_EQ(Top(), 4) << "again once it is back";
  Up(down_arrow);
  Wait(5 * kRepeatMs);
  EXPECT_EQ(Top(), 4) << "the release stops it";

  SendMessage(list_, LB_SETTOPINDEX, 0, 0);
  const POINT near_end{BarX(), ClientBottom() - Side() - 1};
  Down(near_end);
  EXPECT_EQ(Top(), Rows());
  for (int i = 0; i < 20; ++i) Wait(kRepeatMs);
  EXPECT_EQ(Top(), MaxTop()) << "paged on to the end";
  Up(near_end);
}

TEST_F(ListScrollBar, WheelScrollsThreeItemsANotch) {
  Make(kItems);
  const POINT over_items{20, 20};
  backend_.Wheel(list_, over_items, -1);
  backend_.RunPending();
  EXPECT_EQ(Top(), 3);
  backend_.Wheel(list_, POINT{BarX(), ClientBottom() / 2}, -2);
  backend_.RunPending();
  EXPECT_EQ(Top(), 9) << "over the bar as over the items";
  backend_.Wheel(list_, over_items, -100);
  backend_.RunPending();
  EXPECT_EQ(Top(), MaxTop());
  backend_.Wheel(list_, over_items, 100);
  backend_.RunPending();
  EXPECT_EQ(Top(), 0);
  // Half notches add up.
  PostMessage(list_, WM_MOUSEWHEEL, static_cast<WPARAM>(-WHEEL_DELTA / 2), 0);
  backend_.RunPending();
  EXPECT_EQ(Top(), 0);
  PostMessage(list_, WM_MOUSEWHEEL, static_cast<WPARAM>(-WHEEL_DELTA / 2), 0);
  backend_.RunPending();
  EXPECT_EQ(Top(), 3);
}

TEST_F(ListScrollBar, BarShowsOnlyWhileSomethingScrolls) {
  Make(2);
  RECT window, client;
  GetWindowRect(list_, &window);
  GetClientRect(list_, &client);
  EXPECT_FALSE(GetWindowLong(list_, GWL_STYLE) & WS_VSCROLL);
  EXPECT_EQ(client.width(), window.width() - 2) << "the items have the bar's room";
  for (int i = 2; i < kItems; ++i) Add(i);
  EXPECT_TRUE(GetWindowLong(list_, GWL_STYLE) & WS_VSCROLL);
  SendMessage(list_, LB_RESETCONTENT, 0, 0);
  EXPECT_FALSE(GetWindowLong(list_, GWL_STYLE) & WS_VSCROLL);
  DestroyWindow(list_);

  // Kept, disabled: grey arrows, no thumb, clicks do nothing.
  Make(2, LBS_DISABLENOSCROLL);
  ASSERT_TRUE(GetWindowLong(list_, GWL_STYLE) & WS_VSCROLL);
  Down(POINT{BarX(), ClientBottom() - Side() / 2});
  Up(POINT{BarX(), ClientBottom() - Side() / 2});
  EXPECT_EQ(Top(), 0);
  EXPECT_EQ(GetCapture(), 0);
}

// The arrow buttons carry arrows: black while the bar scrolls, grey when
// it is kept without anything to scroll.
TEST_F(ListScrollBar, ArrowButtonsShowArrows) {
  auto arrow_pixels = [&](COLORREF colour) {
    const Raster shown = backend_.Snapshot(parent_);
    RECT w;
    GetWindowRect(list_, &w);
    const int right = w.right - 1;  // inside the border
    int count = 0;
    for (int y = w.top + 1; y < w.top + 1 + Side(); ++y) {
      for (int x = right - Side(); x < right; ++x) count += shown.GetPixel(x, y) == colour;
    }
    return count;
  };
  Make(kItems);
  EXPECT_GT(arrow_pixels(kColorBlack), 4) << "the up arrow";
  DestroyWindow(list_);
  Make(2, LBS_DISABLENOSCROLL);
  EXPECT_EQ(arrow_pixels(kColorBlack), 0);
  EXPECT_GT(arrow_pixels(kColorGray), 4 + 2 * (Side() - 1)) << "a grey arrow besides the edge";
}

}  // namespace
}  // namespace vez
