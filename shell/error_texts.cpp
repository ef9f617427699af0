/*
 * Turns the global ErrorCode and ErrorMessage into the text shown to the user. ComposeErrorReport
 * prefers an existing message and falls back on ErrorCodeText, which looks the code up in the
 * table; the result goes back through SetGlobalError.
 */
#include "shell/error_texts.h"

#include <array>
#include <string_view>

#include "truetype/error_state.h"

namespace vez {
namespace {

constexpr std::string_view kMissingTablePrefix = "Missing table: \"";

struct CodeText {
  std::int16_t code;
  std::string_view text;
};

// The texts exactly as users have always read them ("Usupported" included).
constexpr std::array<CodeText, 15> kCodeTexts = {{
    {kErrOpenFile, "Can not Read File"},
    {kErrReadFile, "Can not Read File"},
    {kErrSeekFile, "Can not Read File"},
    {4, "Can not Read File"},
    {5, "Can not Read File"},
    {kErrBadHeader, "Invalid Font Header"},
    {kErrMissingTable, "Invalid Font Data"},
    {kErrGlyfData, "Invalid Glyf Data"},
    {kErrCompositeData, "Invalid Composite Data"},
    {kErrMappingData, "Usupported Mapping Data"},
    {kErrPostFormat, "Usupported PS Names Format"},
    {kErrGlyphTooBig, "Too Big Glyph"},
    {kErrGlyfFlags, "Invalid Glyf Flags"},
    {kErrFontMapping, "Invalid Font Mapping"},
    {kErrCancelled, ""},
}};

constexpr std::string_view kOtherCodePrefix = "Font Error ";

}  // namespace

std::string ErrorCodeText(std::int16_t code) {
  if (code == kErrNone) return {};
  // The cancel code has an entry with an empty text so that it does not fall through to the "Font
  // Error" form below.
  for (const CodeText& entry : kCodeTexts) {
    if (entry.code == code) return std::string(entry.text);
  }
  return std::string(kOtherCodePrefix) + std::to_string(code);
}

// Meant to run once per failure: for a missing table, a second call would wrap the finished
// message again.
bool ComposeErrorReport() {
  if (!ErrorMessage.empty()) {
    if (ErrorCode == kErrMissingTable) {
      // Built in a separate string because the message is both source and target. The tag cmap
      // gives 16 + 4 + 1 = 21 characters, well within the limit.
      std::string text(kMissingTablePrefix);
      text += ErrorMessage;
      text += '"';
      SetGlobalError(ErrorCode, text);  // cut to the message's 50 characters
    }
    return true;
  }
  if (ErrorCode == kErrNone || ErrorCode == kErrCancelled) return false;
  SetGlobalError(ErrorCode, ErrorCodeText(ErrorCode));
  return true;
}

}  // namespace vez
