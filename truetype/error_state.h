// The program-wide error state of an import: a code (0 = none; a positive
// code stops a running conversion at its next progress check) and an
// optional message that, when not empty, is shown instead of the code's text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vez {

// Error codes, each with the place that sets it.
enum ErrorCodes : std::int16_t {
  kErrNone = 0,
  kErrOpenFile = 1,          // the font file cannot be opened
  kErrReadFile = 2,          // a read from the font file fails
  kErrSeekFile = 3,          // a seek in the font file fails
  kErrBadHeader = 14,        // table count 0 or above 50
  kErrMissingTable = 21,     // message: the missing tag
  kErrTableTooBig = 23,      // message: tag, blank, hexadecimal length
  kErrGlyfData = 101,        // simple glyph inconsistent
  kErrCompositeData = 102,   // composite glyph inconsistent
  kErrMappingData = 103,     // character map unusable
  kErrPostFormat = 104,      // post format unsupported
  kErrGlyphTooBig = 105,     // glyph exceeds the glyph buffers
  kErrGlyfFlags = 106,       // flag run overruns the points
  kErrFontMapping = 107,     // map points to a missing glyph
  kErrCancelled = 8401,      // Cancel in the status window
  kErrCreateNative = 8437,   // the native file cannot be created
};

constexpr std::size_t kMaxErrorMessage = 50;

extern std::int16_t ErrorCode;
extern std::string ErrorMessage;

// Sets both globals; the message is cut to kMaxErrorMessage characters.
void SetGlobalError(std::int16_t code, std::string_view message);

}  // namespace vez
