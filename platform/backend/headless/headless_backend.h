// The backend that shows nothing: a fixed screen, windows whose pixels
// stay in memory (saved as PNG on request), a clock that moves only when
// told to or when the program would otherwise wait for a timer, and input
// that a script or a test gives.
//
// Unattended (the default), it also answers the modal dialog a loop waits
// in, as nobody else will: first by WM_AUTOANSWER (the dialog's default
// push button), then by Cancel, and at last by ending the dialog with
// IDCANCEL, so that no loop waits for ever.
#pragma once

#include <deque>
#include <string>

#include "platform/gdi/raster.h"
#include "platform/user/user.h"
#include "platform/user/window_hooks.h"

namespace vez {

class HeadlessBackend : public DisplayHook, public EventSource, public Clock {
 public:
  struct Options {
    int screen_width = 640;
    int screen_height = 480;
    bool unattended = true;
    // Nothing is painted until someone reads the pixels (Snapshot): for a
    // program that nobody watches.
    bool defer_painting = false;
    DWORD start_time_ms = 1000;
  };

  HeadlessBackend();
  explicit HeadlessBackend(const Options& options);
  ~HeadlessBackend() override;
  HeadlessBackend(const HeadlessBackend&) = delete;
  HeadlessBackend& operator=(const HeadlessBackend&) = delete;

  // ---- the clock ----
  DWORD NowMs() override { return now_; }
  void AdvanceClock(DWORD ms) { now_ += ms; }

  // ---- input, posted at once (client coordinates of hwnd) ----
  void MouseDown(HWND hwnd, POINT client);
  void MouseUp(HWND hwnd, POINT client);
  void MouseMove(HWND hwnd, POINT client);
  void DoubleClick(HWND hwnd, POINT client);
  void Click(HWND hwnd, POINT client);  // down and up
  // The wheel turned by notches over the point (positive away from the
  // person, which scrolls up).
  void Wheel(HWND hwnd, POINT client, int notches);
  // At the centre of a window's client area.
  void Click(HWND hwnd);
  // Key down and up at the focus window; character is what the key types
  // (0 for keys that type nothing).
  void PressKey(WPARAM virtual_key, BYTE character = 0);
  void TypeText(std::string_view text);
  // Dispatches what is queued and due, without waiting; gives the count.
  int RunPending();

  // ---- input scripted for later: fed one event at a time whenever a loop
  // would wait (modal dialogs) ----
  enum class Step { MouseDown, MouseUp, MouseMove, Key, Pause, Wheel };
  struct ScriptEvent {
    Step step;
    POINT screen;
    WPARAM key = 0;
    BYTE character = 0;
    DWORD pause_ms = 0;
    int notches = 0;
  };
  void Script(const ScriptEvent& e) { script_.push_back(e); }
  void ScriptClick(HWND hwnd, POINT client);
  void ScriptKey(WPARAM virtual_key, BYTE character = 0);
  bool ScriptDone() const { return script_.empty(); }

  // ---- pixels ----
  // Paints what is pending (frames included) and gives the window's pixels.
  Raster Snapshot(HWND top_level);
  bool SavePng(HWND top_level, const std::string& path);

  // EventSource
  bool Pump() override { return false; }
  bool OnIdle() override;

  // DisplayHook: nothing to show.
  void WindowShown(HWND, bool) override {}
  bool DefersPainting() const override { return options_.defer_painting && !reading_; }

 private:
  bool FeedScript();
  bool AnswerModalDialog();
  POINT ToScreen(HWND hwnd, POINT client) const;

  Options options_;
  DWORD now_;
  std::deque<ScriptEvent> script_;
  HWND answering_ = 0;
  int answer_attempts_ = 0;
  bool reading_ = false;  // a snapshot paints what waits
};

}  // namespace vez
