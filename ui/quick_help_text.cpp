/*
 * Gathers help text from a chain of string resources and turns its markup into positioned pieces.
 * LayOutHelpText scans the characters, collects them into words and passes words and commands on
 * to a LineSetter, which holds the pen position, font and indent. The setter fixes a piece's x
 * when the word arrives, but its y only when the line ends, because the baseline depends on the
 * tallest font in the line. Measuring uses the caller's DC and puts its font back afterwards.
 */
#include "ui/quick_help_text.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "platform/gdi/gdi.h"
#include "platform/kernel/resources.h"

namespace vez {
namespace {

constexpr char kContinuation = '@';
constexpr std::size_t kShortestString = 2;
constexpr int kTabBlanks = 5;

inline constexpr const char* kHelpFace = "MS Sans Serif";
constexpr int kHelpCharHeight = 10;
constexpr int kLargeCharHeight = 14;
constexpr BYTE kDraftQuality = 1;
constexpr BYTE kSwissFamily = 0x20;

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

struct FontMetrics {
  int ascent = 0;
  int descent = 0;
  int blank = 0;
  int h_height = 0;
};

// Sets pieces into lines, one at a time.
class LineSetter {
 public:
  LineSetter(HDC dc, const HelpFonts& fonts, int width) : dc_(dc), fonts_(fonts), width_(width) {
    // The index is the HelpFont value, so metrics_[0] is the normal font, from which the tab width
    // is taken.
    for (int f = 0; f < 4; ++f) metrics_[static_cast<std::size_t>(f)] = Measure(static_cast<HelpFont>(f));
    tab_ = kTabBlanks * metrics_[0].blank;
  }

  void SetFont(HelpFont f) { font_ = f; }
  void Blank() {
    blank_before_ = true;
    glued_ = false;
  }
  void Tab() {
    // Moves to the next stop even from a stop: with tabs of 15, x 20 goes to 30 and x 30 to 45.
    // The test avoids dividing by zero when the blank has no width.
    if (tab_ > 0) x_ = (x_ / tab_ + 1) * tab_;
    blank_before_ = false;
    glued_ = false;
  }
  // Takes effect at the next NewLine; x_ on the current line stays put, which is what allows a
  // hanging indent.
  void Indent(int n) { indent_ = n * tab_; }
  void NewLine() {
    FinishLine();
    x_ = indent_;
    blank_before_ = false;
    glued_ = false;
  }
  void Word(const std::string& text);

  // Closes the last line even if it is empty, so an empty text still has the height of one "H".
  // The layout is moved out, so the setter is finished after this.
  HelpLayout Finish() {
    FinishLine();
    return std::move(layout_);
  }

 private:
  FontMetrics Measure(HelpFont f) const {
    FontMetrics m;
    HGDIOBJ old = SelectObject(dc_, fonts_.Get(f));
    TEXTMETRIC tm;
    GetTextMetrics(dc_, &tm);
    m.ascent = tm.tmAscent;
    m.descent = tm.tmDescent;
    m.blank = GetTextExtentPoint(dc_, " ").cx;
    m.h_height = GetTextExtentPoint(dc_, "H").cy;
    SelectObject(dc_, old);
    return m;
  }
  const FontMetrics& Of(HelpFont f) const { return metrics_[static_cast<std::size_t>(f)]; }
  void FinishLine();

  HDC dc_;
  const HelpFonts& fonts_;
  int width_;
  std::array<FontMetrics, 4> metrics_{};
  int tab_ = 0;
  HelpFont font_ = HelpFont::Normal;
  int x_ = 0;
  int indent_ = 0;
  int line_top_ = 0;
  std::size_t line_start_ = 0;  // the line's first piece
  bool blank_before_ = false;
  bool glued_ = false;  // the next piece continues the word before it
  HelpLayout layout_;
};

void LineSetter::Word(const std::string& text) {
  HGDIOBJ old = SelectObject(dc_, fonts_.Get(font_));
  const int w = GetTextExtentPoint(dc_, text).cx;
  SelectObject(dc_, old);
  const bool first_on_line = layout_.pieces.size() == line_start_;
  int left = x_;
  // The blank has the width of the current font and is added only between pieces, so blanks at the
  // start of a line take no room.
  if (!first_on_line && blank_before_) left += Of(font_).blank;
  // At width 100, a word 30 wide after x 80 and a blank of 3 would end at 113, so it wraps. A
  // glued piece stays with the word before it even when it passes the edge, and so does a first
  // word that is too wide.
  if (!first_on_line && !glued_ && left + w > width_) {
    NewLine();
    left = x_;
  }
  // The y of 0 is provisional; FinishLine sets it.
  layout_.pieces.push_back(HelpPiece{left, 0, font_, text});
  x_ = left + w;
  layout_.width = std::max(layout_.width, x_);
  blank_before_ = false;
  // Holds until Blank, Tab or NewLine clears it, so a font change in mid-word does not open a gap.
  glued_ = true;
}

// Pieces share their line's baseline; an empty line is as high as "H".
void LineSetter::FinishLine() {
  int ascent = 0, descent = 0;
  for (std::size_t i = line_start_; i < layout_.pieces.size(); ++i) {
    ascent = std::max(ascent, Of(layout_.pieces[i].font).ascent);
    descent = std::max(descent, Of(layout_.pieces[i].font).descent);
  }
  const int height = line_start_ == layout_.pieces.size() ? Of(font_).h_height : ascent + descent;
  for (std::size_t i = line_start_; i < layout_.pieces.size(); ++i) {
    // If the line's greatest ascent is 15 and this piece's is 11, the piece starts 4 pixels below
    // the line's top, which puts both on one baseline.
    layout_.pieces[i].y = line_top_ + ascent - Of(layout_.pieces[i].font).ascent;
  }
  line_top_ += height;
  layout_.height = line_top_;
  line_start_ = layout_.pieces.size();
}

HFONT MakeHelpFont(int char_height, int weight, bool italic) {
  // A negative height asks CreateFont for the character height, without the internal leading,
  // rather than the cell height.
  return CreateFont(-char_height, 0, 0, 0, weight, italic ? 1 : 0, 0, 0, 0, 0, 0, kDraftQuality,
                    kSwissFamily, kHelpFace);
}

}  // namespace

std::string AssembleHelpText(HINSTANCE module, UINT first) {
  std::string text;
  // Strings "Open @" and "file" give "Open file". The size is checked before a string is added, so
  // the text can reach 999 + 255 characters before the final cut.
  for (UINT id = first; text.size() < kMaxHelpText; ++id) {
    // A missing string counts as empty and so ends the text.
    std::string s = FindString(module, id).value_or("");
    if (s.size() > kMaxHelpString) s.resize(kMaxHelpString);
    if (s.size() < kShortestString) break;
    const bool goes_on = s.back() == kContinuation;
    if (goes_on) s.pop_back();
    text += s;
    // String numbers have 16 bits, so the chain stops at the last one even if that string asks to
    // go on.
    if (!goes_on || id == 0xFFFF) break;
  }
  if (text.size() > kMaxHelpText) text.resize(kMaxHelpText);
  return text;
}

HelpFonts::HelpFonts() {
  fonts_[static_cast<std::size_t>(HelpFont::Normal)] = MakeHelpFont(kHelpCharHeight, FW_NORMAL, false);
  fonts_[static_cast<std::size_t>(HelpFont::Bold)] = MakeHelpFont(kHelpCharHeight, FW_BOLD, false);
  fonts_[static_cast<std::size_t>(HelpFont::Italic)] = MakeHelpFont(kHelpCharHeight, FW_NORMAL, true);
  fonts_[static_cast<std::size_t>(HelpFont::Large)] = MakeHelpFont(kLargeCharHeight, FW_BOLD, false);
}

HelpFonts::~HelpFonts() {
  for (HFONT f : fonts_) DeleteObject(f);
}

HelpLayout LayOutHelpText(HDC dc, const HelpFonts& fonts, std::string_view text, int width) {
  LineSetter set(dc, fonts, width);
  std::string word;
  auto flush = [&] {
    if (!word.empty()) set.Word(word);
    word.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (IsBlank(c)) {
      flush();
      set.Blank();
      continue;
    }
    // A "~" that ends the text has no letter after it and is set as an ordinary character.
    if (c != '~' || i + 1 >= text.size()) {
      word += c;
      continue;
    }
    const char command = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
    const bool known = std::string_view("BILNRTD").find(command) != std::string_view::npos;
    // Only the "~" is taken here; the next character gets its own pass. In "~~B" the first "~" is
    // therefore text and "~B" is still a command.
    if (!known) {
      word += c;
      continue;
    }
    // The word so far must be set before the command changes the font or position; it belongs to
    // the old state.
    flush();
    ++i;
    switch (command) {
      case 'B': set.SetFont(HelpFont::Bold); break;
      case 'I': set.SetFont(HelpFont::Italic); break;
      case 'L': set.SetFont(HelpFont::Large); break;
      case 'N': set.SetFont(HelpFont::Normal); break;
      case 'R': set.NewLine(); break;
      case 'T': set.Tab(); break;
      case 'D':
        // One digit is consumed: "~D12" indents by one step and sets "2" as text. Without a digit
        // the indent stays as it was.
        if (i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
          set.Indent(text[++i] - '0');
        }
        break;
      default: break;
    }
  }
  // The last word has no blank or command after it to send it on.
  flush();
  return set.Finish();
}

}  // namespace vez
