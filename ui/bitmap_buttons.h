// The toolkit's replacements for the system's buttons: push buttons with
// a raised grey look (or a bitmap for texts starting with "@" or "#"), and
// check boxes and radio buttons drawn from the images of "BMP_CHECKBOX"
// and "BMP_RADIOBUTTON".
#pragma once

#include <string>

#include "platform/gdi/gdi_types.h"
#include "ui/toolkit_control.h"

namespace vez {

// wParam non-zero: show the button inverted; lParam non-zero: repaint now.
constexpr UINT WM_INVERTBUTTON = 0x0464;

class TBitmapButton : public TToolkitControl {
 public:
  explicit TBitmapButton(HWND hwnd);
  ~TBitmapButton() override;

  bool pressed = false;
  bool focused = false;
  bool is_default = false;
  bool inverted = false;
  // Images of the bitmap strip: 2 for "@" texts, 3 for "#" texts, 0 for text.
  int images = 0;
  HBITMAP bitmap = 0;
  // Which image the button shows now (-1 for a text button).
  int ImageIndex() const;

 protected:
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void TakeText();
  void Paint();
  bool own_bitmap_ = false;
};

class TBitmapCheck : public TToolkitControl {
 public:
  // radio: the radio button images, else the check box images.
  TBitmapCheck(HWND hwnd, bool radio);

  bool radio = false;
  bool checked = false;
  bool pressed = false;
  bool focused = false;
  // The image of the state: (checked ? 1 : 0) + (enabled ? (pressed ? 2 : 0) : 4).
  int ImageIndex() const;

 protected:
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Paint();
};

// The property that keeps a check box from the mouse while present.
inline constexpr const char* kClickProperty = "CLICK";

}  // namespace vez
