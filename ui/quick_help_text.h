// The text of a quick-help popup and how it is laid out.
//
// The text comes from a module's string table: starting at a number, each
// string (at most 255 characters) is taken; a string shorter than two
// characters ends the text; one that ends in "@" loses it and the next
// number follows; the text stops growing at 1000 characters.
//
// Markup ("~" and one letter, either case):
//   ~B bold   ~I italic   ~L large bold   ~N normal
//   ~R new line   ~T next tab stop (every five blank widths)
//   ~Dn left indent of n times five blank widths (n one digit) for the
//       lines that begin after it: written where a line already began, it
//       gives a hanging indent
// A word is a run of characters above the blank; words are set one blank
// width apart, and a word that would pass the right edge starts a new line
// at the indent (unless it is the first on its line). A command inside a
// run splits it into pieces set without a blank between them, so
// "~Bword~N." sets a normal full stop right after the bold word. Blank
// widths for tabs and indents are those of the normal font.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/gdi_types.h"
#include "platform/kernel/win_types.h"

namespace vez {

constexpr std::size_t kMaxHelpText = 1000;
constexpr std::size_t kMaxHelpString = 255;

// The popup's text from the module's strings from first on.
std::string AssembleHelpText(HINSTANCE module, UINT first);

enum class HelpFont { Normal, Bold, Italic, Large };

// The popup's four fonts: "MS Sans Serif", character height 10 (the large
// bold one 14), draft quality, swiss family.
class HelpFonts {
 public:
  HelpFonts();
  ~HelpFonts();
  HelpFonts(const HelpFonts&) = delete;
  HelpFonts& operator=(const HelpFonts&) = delete;
  HFONT Get(HelpFont f) const { return fonts_[static_cast<std::size_t>(f)]; }

 private:
  std::array<HFONT, 4> fonts_{};
};

struct HelpPiece {
  int x = 0, y = 0;  // top left, from the text's top left
  HelpFont font = HelpFont::Normal;
  std::string text;
};

struct HelpLayout {
  std::vector<HelpPiece> pieces;
  int width = 0;   // the widest line's right edge
  int height = 0;  // the lines' heights added up
};

// Sets the text into lines of at most width pixels, measured on dc.
HelpLayout LayOutHelpText(HDC dc, const HelpFonts& fonts, std::string_view text, int width);

}  // namespace vez
