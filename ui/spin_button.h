// The spin button: it steps the numeric field beside it. Attached to the
// control numbered n + 1000 of a field n; holding it repeats with steps
// that grow every seven ticks of its 112 ms timer.
#pragma once

#include "ui/toolkit_control.h"

namespace vez {

class TSpinButton : public TToolkitControl {
 public:
  static constexpr UINT kTimerId = 1;
  static constexpr UINT kTickMs = 112;
  static constexpr int kTicksPerStepGrowth = 7;
  static constexpr double kDefaultMin = -10000;
  static constexpr double kDefaultMax = 10000;

  TSpinButton(HWND spin, HWND field, double min = kDefaultMin, double max = kDefaultMax);

  HWND Field = 0;
  double Min = kDefaultMin;
  double Max = kDefaultMax;

  // Adds (up) or takes away (down) s from the field's number; a result out
  // of range leaves the field as it is. A field whose text has a "." shows
  // two decimals, others a whole number.
  void Step(double s);

  bool spinning() const { return spinning_; }
  bool up() const { return up_; }

 protected:
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Press(POINT p);
  void Move(POINT p);
  void Stop();
  void Tick();
  void Paint();
  bool InUpperHalf(POINT p) const;

  bool spinning_ = false;
  bool up_ = false;
  int ticks_ = 0;
};

}  // namespace vez
