// Text output and measurement. Texts are 8-bit Windows-1251; each byte is
// one character.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/kernel/code_page.h"
#include "platform/gdi/font_engine.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_object_table.h"
#include "platform/gdi/surface_writer.h"

namespace vez {
namespace {

// Distance between tab stops, in average character widths of the font.
constexpr int kTabColumns = 8;

DcObject* Dc(HDC h) { return GdiObjectTable::Get().As<DcObject>(h); }

// Falls back to the system font when the selected handle is no font. The resolved instance is kept
// in the font object, so the lookup runs once for as long as it stays there.
const FontInstance& FontOf(DcObject& dc) {
  auto* f = GdiObjectTable::Get().As<FontObject>(dc.attrs.font);
  if (f == nullptr) f = GdiObjectTable::Get().As<FontObject>(GetStockObject(SYSTEM_FONT));
  if (f->instance == nullptr) f->instance = FontEngine::Get().Resolve(f->logfont);
  return *f->instance;
}

// The sum of the advances, the same steps by which DrawLine moves its pen, so measured and drawn
// widths agree.
int Measure(const FontInstance& font, std::string_view text) {
  int w = 0;
  for (unsigned char c : text) w += font.Advance(Win1251ToUnicode(c));
  return w;
}

// Moves each channel of dst towards color by a/255, where a is 0 to 255; 127 is added for
// rounding. From 0 to 255 with a = 128: (255 * 128 + 127) / 255 = 128.
std::uint32_t Blend(std::uint32_t dst, std::uint32_t color, int a) {
  auto mix = [&](int shift) {
    const int d = (dst >> shift) & 0xFF;
    const int c = (color >> shift) & 0xFF;
    return static_cast<std::uint32_t>(d + ((c - d) * a + 127) / 255) << shift;
  };
  return 0xFF000000u | mix(16) | mix(8) | mix(0);
}

// Draws text with its cell's top-left at (x, y); underlines character
// underline_at (or every character when the font is underlined).
void DrawLine(DcObject& dc, int x, int y, std::string_view text, int underline_at) {
  const FontInstance& font = FontOf(dc);
  const TEXTMETRIC& m = font.metrics();
  SurfaceWriter w(dc);
  const int width = Measure(font, text);
  // The background of the whole line goes down before the first glyph, so that a glyph reaching
  // into its neighbour's cell is not painted over.
  if (dc.attrs.bk_mode == OPAQUE) w.Fill(RECT{x, y, x + width, y + m.tmHeight}, dc.attrs.bk_color);
  const std::uint32_t color = Raster::ToPixel(dc.attrs.text_color);
  const int baseline = y + m.tmAscent;
  // Half the descent below the baseline, but at least one pixel, so the line does not touch the
  // baseline in small fonts.
  const int underline_y = baseline + std::max(1, m.tmDescent / 2);
  int pen = x;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const RenderedGlyph& g = font.Glyph(Win1251ToUnicode(static_cast<unsigned char>(text[i])));
    // The glyph's bitmap in DC coordinates; g.top counts upwards from the baseline.
    const RECT box{pen + g.left, baseline - g.top, pen + g.left + g.width,
                   baseline - g.top + g.height};
    w.ForEachRun(box, [&](std::uint32_t* row, int sy, int x0, int x1) {
      // Runs come in surface coordinates and may start inside the glyph where the clip cuts it, so
      // the bitmap position is worked back from them. With origin y 100 and box.top 5, surface row
      // 107 is bitmap row 2.
      const int gy = sy - w.origin().y - box.top;
      const std::uint8_t* cov = &g.coverage[static_cast<std::size_t>(gy) * g.width];
      for (int sx = x0; sx < x1; ++sx) {
        const int a = cov[sx - w.origin().x - box.left];
        // Full coverage stores the text colour exactly, without the rounding of the blend.
        if (a != 0) row[sx] = a == 255 ? color : Blend(row[sx], color, a);
      }
    });
    // An underline_at of -1 matches no character. The line is as wide as the advance, so
    // underlines of neighbours join up.
    if (font.underline() || static_cast<int>(i) == underline_at) {
      w.Fill(RECT{pen, underline_y, pen + g.advance, underline_y + 1}, dc.attrs.text_color);
    }
    pen += g.advance;
  }
}

struct TextLine {
  std::string text;
  int underline_at = -1;
  int width = 0;
};

// Removes the "&" marks: "&&" is one "&", "&x" underlines x.
TextLine StripPrefixes(std::string_view text) {
  TextLine line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) {
      ++i;
      // Taken before the character is appended, so it is its index in the stripped text: "E&xit"
      // gives "Exit" and 1. With several marks the last one counts.
      if (text[i] != '&') line.underline_at = static_cast<int>(line.text.size());
    } else if (text[i] == '&') {
      // A mark at the very end has no character to underline and is dropped.
      continue;
    }
    line.text += text[i];
  }
  return line;
}

// Replaces a tab by blanks up to the next multiple of tab_width, which must not be 0.
std::string ExpandTabs(const std::string& text, int tab_width, const FontInstance& font) {
  std::string out;
  for (char c : text) {
    if (c != '\t') {
      out += c;
      continue;
    }
    const int space = std::max(1, font.Advance(' '));
    const int now = Measure(font, out);
    const int next = (now / tab_width + 1) * tab_width;
    // Rounded up, so the text reaches the stop or passes it by less than a blank. With stops 56
    // apart, blanks 4 wide and 30 used: (26 + 3) / 4 = 7 blanks, ending at 58.
    out.append(static_cast<std::size_t>(std::max(1, (next - now + space - 1) / space)), ' ');
  }
  return out;
}

// Greedy word wrapping of one paragraph; blanks at a break are dropped.
void AppendWrapped(const FontInstance& font, const TextLine& whole, int max_width,
                   std::vector<TextLine>* lines) {
  const std::string& t = whole.text;
  auto emit = [&](std::size_t from, std::size_t to) {
    TextLine line{t.substr(from, to - from)};
    // The underline goes to the piece that holds its character, counted from the start of that
    // piece.
    const int u = whole.underline_at;
    if (u >= static_cast<int>(from) && u < static_cast<int>(to)) {
      line.underline_at = u - static_cast<int>(from);
    }
    line.width = Measure(font, line.text);
    lines->push_back(std::move(line));
  };
  std::size_t line_start = 0;
  std::size_t line_end = 0;  // end of the last word that fits
  std::size_t cursor = 0;
  // With characters 1 wide and a limit of 5, "aa bb cc" goes like this: "aa" and "aa bb" fit, "aa
  // bb cc" measures 8, so (0, 5) is emitted and a new line starts at 6. The call after the loop
  // emits (6, 8).
  while (cursor < t.size()) {
    std::size_t word_start = t.find_first_not_of(' ', cursor);
    if (word_start == std::string::npos) break;
    std::size_t word_end = t.find(' ', word_start);
    if (word_end == std::string::npos) word_end = t.size();
    const bool fits =
        Measure(font, std::string_view(t).substr(line_start, word_end - line_start)) <= max_width;
    // Without the second test a first word that is too wide would put an empty line before itself.
    if (!fits && line_end > line_start) {
      emit(line_start, line_end);
      line_start = word_start;
    }
    line_end = word_end;
    cursor = word_end;
  }
  // Also runs for an empty paragraph, which gives one empty line, so blank lines keep their
  // height.
  emit(line_start, std::max(line_start, line_end));
}

// Splits at line ends and, with word breaking, before words that would
// pass the right edge (a word wider than the line keeps a line to itself).
std::vector<TextLine> LayOut(const FontInstance& font, std::string_view text, UINT format,
                             int max_width) {
  std::vector<std::string_view> paragraphs;
  if (format & DT_SINGLELINE) {
    paragraphs.push_back(text);
  } else {
    std::size_t start = 0;
    // Goes one past the end to close the last paragraph: "a\n" gives "a" and an empty one.
    for (std::size_t i = 0; i <= text.size(); ++i) {
      if (i == text.size() || text[i] == '\n' || text[i] == '\r') {
        paragraphs.push_back(text.substr(start, i - start));
        // CR LF counts as one line end; a CR or LF alone ends a line too.
        if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
        start = i + 1;
      }
    }
  }
  std::vector<TextLine> lines;
  const int tab = kTabColumns * std::max(1, font.metrics().tmAveCharWidth);
  for (std::string_view para : paragraphs) {
    TextLine whole = (format & DT_NOPREFIX) ? TextLine{std::string(para)} : StripPrefixes(para);
    if (format & DT_EXPANDTABS) whole.text = ExpandTabs(whole.text, tab, font);
    if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE)) {
      whole.width = Measure(font, whole.text);
      lines.push_back(std::move(whole));
      continue;
    }
    AppendWrapped(font, whole, max_width, &lines);
  }
  return lines;
}

}  // namespace

bool TextOut(HDC h, int x, int y, std::string_view text) {
  DcObject* dc = Dc(h);
  if (dc == nullptr) return false;
  DrawLine(*dc, x, y, text, -1);
  return true;
}

SIZE GetTextExtentPoint(HDC h, std::string_view text) {
  DcObject* dc = Dc(h);
  if (dc == nullptr) return SIZE{};
  const FontInstance& font = FontOf(*dc);
  return SIZE{Measure(font, text), font.metrics().tmHeight};
}

bool GetTextMetrics(HDC h, TEXTMETRIC* out) {
  DcObject* dc = Dc(h);
  if (dc == nullptr || out == nullptr) return false;
  *out = FontOf(*dc).metrics();
  return true;
}

// Lays the text out once, then either sizes the rectangle or draws. Both ways return the height of
// the laid-out lines, even where the rectangle cuts them off.
int DrawText(HDC h, std::string_view text, RECT* r, UINT format) {
  DcObject* dc = Dc(h);
  if (dc == nullptr || r == nullptr) return 0;
  const FontInstance& font = FontOf(*dc);
  const int line_height = font.metrics().tmHeight;
  const std::vector<TextLine> lines = LayOut(font, text, format, r->width());
  const int total = line_height * static_cast<int>(lines.size());
  // Moves just the right and bottom edges and returns before anything is drawn.
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const TextLine& l : lines) widest = std::max(widest, l.width);
    r->right = r->left + widest;
    r->bottom = r->top + total;
    return total;
  }
  int y = r->top;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) y = r->top + (r->height() - line_height) / 2;
    if (format & DT_BOTTOM) y = r->bottom - line_height;
  }
  // A copy, since the clipping on the next line changes the context's own clip.
  const std::optional<Region> saved_clip = dc->attrs.clip;
  if (!(format & DT_NOCLIP)) IntersectClipRect(h, r->left, r->top, r->right, r->bottom);
  for (const TextLine& l : lines) {
    int x = r->left;
    if (format & DT_CENTER) x = r->left + (r->width() - l.width) / 2;
    if (format & DT_RIGHT) x = r->right - l.width;
    DrawLine(*dc, x, y, l.text, l.underline_at);
    y += line_height;
  }
  dc->attrs.clip = saved_clip;
  // The clip was assigned directly, so the effective clip that SurfaceWriter draws through has to
  // be marked out of date here.
  MarkClipDirty(*dc);
  return total;
}

}  // namespace vez
