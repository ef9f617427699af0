#include "shell/status_window.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/owl/application.h"
#include "platform/user/user.h"
#include "truetype/error_state.h"
#include "truetype/status_link.h"
#include "ui/window_placement.h"

namespace vez {

TStatusWindow* StatusWindow = nullptr;
HWND StatusLine1 = 0;
HWND StatusLine2 = 0;
HWND CountGlyphs = 0;
HWND LabelComposites = 0;
HWND CountComposites = 0;
HWND LabelKern = 0;
HWND CountKern = 0;
HWND StatusNote = 0;

namespace {

// A conversion pumps after every glyph; a run of messages this long means
// something keeps posting, and the conversion goes on.
constexpr int kMaxMessagesPerPump = 10000;

// While an import runs the window repaints what changed at most once a
// frame: a person sees no more, and a paint costs far more than a glyph.
constexpr DWORD kFrameMs = 15;
// Input from outside the process (the display, the host's link) is looked
// for at most this often; a message the process posts itself is seen at
// the next pump.
constexpr std::chrono::microseconds kLookInterval{500};

struct PumpPace {
  std::uint64_t postsSeen = 0;
  bool looked = false;
  std::chrono::steady_clock::time_point lastLook;
  DWORD lastFrame = 0;
};

PumpPace& Pace() {
  static PumpPace pace;
  return pace;
}

// The counters change after every glyph, far more often than anyone can
// read them, and a field's set-text message (its invalidation, its update
// region) costs as much as a small glyph. The link keeps their latest
// texts; the fields take them when a frame is due, before the window
// closes and before a dialog opens over it, so every paint still shows
// the counts of that moment. A number's text is made only then.
struct WaitingCounters {
  std::array<std::string, 3> text;
  std::array<std::int32_t, 3> number{};
  std::array<bool, 3> is_number{};
  std::array<bool, 3> waiting{};
};

WaitingCounters& Counters() {
  static WaitingCounters counters;
  return counters;
}

constexpr std::array<HWND*, 3> kCounterFields = {&CountGlyphs, &CountComposites, &CountKern};

// The counter's place in WaitingCounters; -1 for the other fields.
int CounterIndex(StatusField field) {
  switch (field) {
    case StatusField::CountGlyphs: return 0;
    case StatusField::CountComposites: return 1;
    case StatusField::CountKern: return 2;
    default: return -1;
  }
}

void ShowWaitingCounters() {
  WaitingCounters& counters = Counters();
  for (std::size_t i = 0; i < kCounterFields.size(); ++i) {
    if (!counters.waiting[i]) continue;
    counters.waiting[i] = false;
    if (counters.is_number[i]) counters.text[i] = std::to_string(counters.number[i]);
    SetStatusText(*kCounterFields[i], counters.text[i]);
  }
}

// The next queued message for the status window; paints only when asked.
bool TakeMessage(MSG* msg, HWND filter, bool paint) {
  if (paint) return PeekMessage(msg, filter, 0, 0, PM_REMOVE);
  return PeekMessage(msg, filter, WM_PAINT + 1, 0xFFFF, PM_REMOVE) ||
         PeekMessage(msg, filter, 1, WM_PAINT - 1, PM_REMOVE);
}


void ForgetFields() {
  for (HWND* f : {&StatusLine1, &StatusLine2, &CountGlyphs, &LabelComposites, &CountComposites,
                  &LabelKern, &CountKern, &StatusNote}) {
    *f = 0;
  }
}

HWND FieldOf(StatusField field) {
  switch (field) {
    case StatusField::Line1: return StatusLine1;
    case StatusField::Line2: return StatusLine2;
    case StatusField::CountGlyphs: return CountGlyphs;
    case StatusField::LabelComposites: return LabelComposites;
    case StatusField::CountComposites: return CountComposites;
    case StatusField::LabelKern: return LabelKern;
    case StatusField::CountKern: return CountKern;
  }
  return 0;
}

class StatusWindowLink : public StatusLink {
 public:
  bool Pump() override { return PumpStatusWindow(); }
  void SetText(StatusField field, std::string_view text) override {
    const int counter = CounterIndex(field);
    if (counter < 0) {
      SetStatusText(FieldOf(field), text);
      return;
    }
    WaitingCounters& counters = Counters();
    counters.text[counter].assign(text);
    counters.is_number[counter] = false;
    counters.waiting[counter] = true;
  }
  void SetNumber(StatusField field, std::int32_t value) override {
    const int counter = CounterIndex(field);
    if (counter < 0) {
      SetText(field, std::to_string(value));
      return;
    }
    WaitingCounters& counters = Counters();
    counters.number[counter] = value;
    counters.is_number[counter] = true;
    counters.waiting[counter] = true;
  }
  void Close() override { CloseStatusWindowNow(); }
  // Asked for by whatever opens over the window: the counts so far go
  // into the fields first.
  HWND Window() const override {
    ShowWaitingCounters();
    return StatusWindow != nullptr ? StatusWindow->HWindow : 0;
  }
};

StatusWindowLink& Link() {
  static StatusWindowLink link;
  return link;
}

}  // namespace

TStatusWindow::TStatusWindow(TWindowsObject* parent) : TBaseDialog(parent, kStatusTemplate) {
  RespondToCommand(kStatusCancelId, [this](TMessage& m) { CancelPressed(m); });
}

void TStatusWindow::SetupWindow() {
  TBaseDialog::SetupWindow();
  auto field = [this](int id) { return GetDlgItem(HWindow, id); };
  StatusLine1 = field(kStatusLine1Id);
  StatusLine2 = field(kStatusLine2Id);
  CountGlyphs = field(kCountGlyphsId);
  LabelComposites = field(kLabelCompositesId);
  CountComposites = field(kCountCompositesId);
  LabelKern = field(kLabelKernId);
  CountKern = field(kCountKernId);
  StatusNote = field(kStatusNoteId);
  for (HWND empty : {StatusLine1, StatusLine2, StatusNote}) SetControlText(empty, "");
  for (HWND zero : {CountGlyphs, CountComposites, CountKern}) SetControlText(zero, "0");
  ErrorCode = kErrNone;
  ErrorMessage.clear();
  CentreOnScreen(HWindow);
}

void TStatusWindow::CancelPressed(TMessage&) { ErrorCode = kErrCancelled; }

void TStatusWindow::Cancel(TMessage& msg) { CancelPressed(msg); }

void OpenStatusWindow() {
  CloseStatusWindowNow();
  TWindowsObject* main = Application != nullptr ? Application->MainWindow : nullptr;
  // Deleted by CloseStatusWindowNow only: a window still open when the
  // process ends is left to the end of the process.
  StatusWindow = new TStatusWindow(main);
  Pace() = PumpPace{};
  Counters().waiting = {};
  SetStatusLink(&Link());
  if (!StatusWindow->Create()) {
    // The import still runs to its end; what the window would have reset
    // at its start is reset here, or an error left over from an earlier
    // import of a resident run would stop this one at once.
    ErrorCode = kErrNone;
    ErrorMessage.clear();
  }
}

void CloseStatusWindowNow() {
  if (StatusWindow == nullptr) return;
  if (CurrentStatusLink() == &Link()) SetStatusLink(nullptr);
  ShowWaitingCounters();
  if (StatusWindow->HWindow != 0) UpdateWindow(StatusWindow->HWindow);  // the final counts, before it goes
  ForgetFields();
  TStatusWindow* window = StatusWindow;
  StatusWindow = nullptr;
  delete window;  // destroys its window too
}

void SetStatusText(HWND field, std::string_view text) {
  if (field == 0) return;
  const std::string copy(text.substr(0, kMaxStatusText));
  SendMessage(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(copy.c_str()));
}

void SetControlText(HWND field, const char* text) {
  if (field != 0) SetWindowText(field, text != nullptr ? text : "");
}

bool PumpStatusWindow() {
  if (StatusWindow == nullptr) return false;
  if (ErrorCode > 0) return true;
  const HWND filter = StatusWindow->HWindow;
  PumpPace& pace = Pace();
  const DWORD tick = GetTickCount();
  const bool paint = static_cast<DWORD>(tick - pace.lastFrame) >= kFrameMs;
  const auto now = std::chrono::steady_clock::now();
  if (!paint && pace.looked && PostedMessageCount() == pace.postsSeen && now - pace.lastLook < kLookInterval) {
    return false;
  }
  if (paint) {
    pace.lastFrame = tick;
    ShowWaitingCounters();
  }
  pace.looked = true;
  pace.lastLook = now;
  MSG msg;
  for (int n = 0; n < kMaxMessagesPerPump; ++n) {
    if (!TakeMessage(&msg, filter, paint)) {
      pace.postsSeen = PostedMessageCount();
      return false;
    }
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    if (ErrorCode > 0) return true;
  }
  return false;
}

}  // namespace vez
