// Where the program puts the controls of one of its dialogs, found by
// making the dialog here, in memory, from the same template and font: a
// test that drives the real program on a display clicks where a person
// would see a control.
#pragma once

#include <map>
#include <optional>
#include <string_view>

#include "platform/gdi/geometry.h"

namespace vez::test {

struct DialogLayout {
  SIZE window;                    // frame included
  std::map<int, RECT> controls;   // by id, in window coordinates (frame included)
  RECT first_list_item;           // of list_id, in window coordinates
};

// The dialog `name` of a script of the program's templates, as the dialog
// toolkit builds it.
std::optional<DialogLayout> LayoutOf(std::string_view script, std::string_view name,
                                     int list_id = 0);

inline POINT CentreOf(const RECT& r, POINT origin) {
  return POINT{origin.x + (r.left + r.right) / 2, origin.y + (r.top + r.bottom) / 2};
}

}  // namespace vez::test
