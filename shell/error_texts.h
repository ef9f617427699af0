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

// The error report's text: with a message, the message (a missing table's
// tag becoming Missing table: "tag"); without one, the code's text.
// ErrorMessage is left holding what is shown. False for a silent failure:
// no message and code 0 or 8401 (the conversion stopped by itself, or the
// user cancelled).
bool ComposeErrorReport();

}  // namespace vez
