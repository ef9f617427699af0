// The text the user reads for each error code of an import, from one table
// so that a code and its text cannot drift apart.
#pragma once

#include <cstdint>
#include <string>

namespace vez {

// The text shown for code when the error message is empty: the table's
// text, or "Font Error " and the code in decimal for a code without one.
// Codes 0 and 8401 (cancel) show nothing: an empty text.
std::string ErrorCodeText(std::int16_t code);

}  // namespace vez
