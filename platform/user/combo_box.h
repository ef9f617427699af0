// What the combo box's parts share: its state, and the dropped list's and
// the edit field's subclass procedures. Internal to platform/user.
#pragma once

#include "platform/user/user.h"

namespace vez {

constexpr int kComboFrame = 1;  // the black frame round the field

struct ComboState {
  HWND list = 0;  // the drop-down list, a popup owned by the combo box
  HWND edit = 0;  // the edit field of a drop-down combo; 0 for a drop-down list
  HFONT font = 0;
  int full_height = 0;   // the height the combo box was made with: field and list
  int field_height = 0;  // once measured
  bool measured = false;
  bool focus = false;
  bool dropped = false;
  int selection_at_drop = -1;  // restored when the list is cancelled
  int announced = -1;          // the selection the parent last heard of
  bool pressed_in_items = false;  // the button went down on an item of the dropped list
};

ComboState* FindComboState(HWND combo);
// Shows the list below (or, without room, above) the combo box.
void DropComboList(HWND combo);
// Hides the list; keep: the selection made in it stays, otherwise the one
// from before the drop returns.
void CloseComboList(HWND combo, bool keep);
// A key the edit field passes to its combo box; false when the combo box
// leaves it to the field.
bool ComboKeyFromEdit(HWND combo, WPARAM key);
int ComboButtonWidth();

// Subclass the list and the edit field with the combo box's behaviour.
void AttachComboList(HWND list);
void AttachComboEdit(HWND edit);

}  // namespace vez
