// Fonts and text: the program's face names are served, Windows-1251 texts
// draw their Cyrillic letters, and DrawText aligns, wraps and underlines.
#include <gtest/gtest.h>

#include <string>

#include "platform/gdi/font_engine.h"
#include "platform/gdi/gdi.h"

namespace vez {
namespace {

// Gives each test a white bitmap selected into a memory DC. A test draws through dc_, then reads
// the bitmap with Ink or Picture, and calls Clear between drawings because marks would otherwise
// add up.
class TextCanvas : public ::testing::Test {
 protected:
  static constexpr int kW = 200, kH = 40;
  void SetUp() override {
    dc_ = CreateCompatibleDC(0);
    bmp_ = CreateCompatibleBitmap(dc_, kW, kH);
    old_ = SelectObject(dc_, bmp_);
    Clear();
  }
  void TearDown() override {
    // GDI objects should not be deleted while a DC has them selected, so the stock font and the
    // first bitmap go back in before the deletes.
    SelectObject(dc_, GetStockObject(SYSTEM_FONT));
    SelectObject(dc_, old_);
    DeleteObject(bmp_);
    for (HFONT f : fonts_) DeleteObject(f);
    DeleteDC(dc_);
  }
  void Clear() {
    RECT all{0, 0, kW, kH};
    FillRect(dc_, &all, GetStockObject(WHITE_BRUSH));
  }
  // Fonts are kept in fonts_ until TearDown, so a test may select one after another without
  // deleting any.
  HFONT Font(int height, int weight, bool italic, const char* face) {
    HFONT f = CreateFont(height, 0, 0, 0, weight, italic, 0, 0, 0, 0, 0, 0, 0, face);
    fonts_.push_back(f);
    return f;
  }
  // Bounding box of the pixels that are not white.
  RECT Ink() const {
    auto px = BitmapPixels(bmp_);
    // The box starts inside out, so the first inked pixel sets all four edges. Right and bottom
    // are exclusive: a lone pixel at (3, 4) gives {3, 4, 4, 5}, and a right edge still at 0 means
    // no ink.
    RECT box{kW, kH, 0, 0};
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        if (px->GetPixel(x, y) == kColorWhite) continue;
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x + 1);
        box.bottom = std::max(box.bottom, y + 1);
      }
    }
    return box.right == 0 ? RECT{} : box;
  }
  // One character per pixel, row after row, so two strings are equal only when the same pixels are
  // inked. Colours other than white all count alike.
  std::string Picture() const {
    auto px = BitmapPixels(bmp_);
    std::string s;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) s += px->GetPixel(x, y) == kColorWhite ? '.' : '#';
    }
    return s;
  }

  HDC dc_ = 0;
  HBITMAP bmp_ = 0;
  HGDIOBJ old_ = 0;
  std::vector<HFONT> fonts_;
};

TEST_F(TextCanvas, ProgramFacesAreServedByAnInstalledFace) {
  for (const char* face : {"System", "MS Sans Serif"}) {
    LOGFONT lf;
    lf.lfHeight = -13;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face);
    const FontInstance* f = FontEngine::Get().Resolve(lf);
    const bool sans = f->file().find("LiberationSans") != std::string::npos ||
                      f->file().find("DejaVuSans") != std::string::npos;
    EXPECT_TRUE(sans) << face << ": " << f->file();
    // A negative height asks for the character height without internal leading, so the whole cell
    // cannot be lower than 13.
    EXPECT_GE(f->metrics().tmHeight, 13);
    EXPECT_GT(f->metrics().tmAveCharWidth, 3);
    EXPECT_EQ(f->metrics().tmAscent + f->metrics().tmDescent, f->metrics().tmHeight);
  }
}

TEST_F(TextCanvas, MeasurementAddsUpAndBoldIsWider) {
  SelectObject(dc_, Font(-13, FW_NORMAL, false, "MS Sans Serif"));
  const SIZE ab = GetTextExtentPoint(dc_, "ab");
  // Holds only while a string's width is the plain sum of its letters' advances; kerning the pair
  // would break it.
  EXPECT_EQ(ab.cx, GetTextExtentPoint(dc_, "a").cx + GetTextExtentPoint(dc_, "b").cx);
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(dc_, &tm));
  EXPECT_EQ(ab.cy, tm.tmHeight);
  const int normal = GetTextExtentPoint(dc_, "Composites").cx;
  SelectObject(dc_, Font(-13, FW_BOLD, false, "MS Sans Serif"));
  EXPECT_GT(GetTextExtentPoint(dc_, "Composites").cx, normal);
  // Positive heights are cell heights.
  SelectObject(dc_, Font(20, FW_NORMAL, false, "MS Sans Serif"));
  ASSERT_TRUE(GetTextMetrics(dc_, &tm));
  EXPECT_NEAR(tm.tmHeight, 20, 1);
}

TEST_F(TextCanvas, CyrillicWindows1251TextDrawsItsLetters) {
  SelectObject(dc_, Font(-13, FW_NORMAL, false, "MS Sans Serif"));
  // "Ж" is 0xC6 in Windows-1251; as Latin-1 it would be "Æ".
  TextOut(dc_, 0, 0, "\xC6");
  // Kept to compare with a question mark below: a letter replaced by that fallback would give the
  // same picture.
  const std::string zhe = Picture();
  Clear();
  TextOut(dc_, 0, 0, "\xC6\xC6");
  EXPECT_GT(Ink().width(), 0);
  Clear();
  TextOut(dc_, 0, 0, "?");
  EXPECT_NE(Picture(), zhe);
  // The Russian phase text measures as its 33 letters, not as 33 boxes.
  const SIZE phase = GetTextExtentPoint(
      dc_, "\xC2\xFB\xFF\xF1\xED\xFF\xE5\xF2\xF1\xFF \xF0\xE0\xF1\xF1\xF2\xE0\xED\xEE\xE2\xEA\xE0");
  EXPECT_GT(phase.cx, 0);
  // The limit is 273 pixels; 22 characters each as wide as the 13 pixel font height would take 286
  // and fail.
  EXPECT_LT(phase.cx, 21 * 13);
}

TEST_F(TextCanvas, DrawTextAlignsInItsRectangleAndClips) {
  SelectObject(dc_, Font(-13, FW_NORMAL, false, "MS Sans Serif"));
  const int w = GetTextExtentPoint(dc_, "Chars").cx;
  struct Case {
    UINT align;
    int expected_left;
  } cases[] = {{DT_LEFT, 0}, {DT_CENTER, (kW - w) / 2}, {DT_RIGHT, kW - w}};
  for (const Case& k : cases) {
    Clear();
    RECT r{0, 0, kW, kH};
    DrawText(dc_, "Chars", &r, k.align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    const RECT ink = Ink();
    // The expected edge is that of the text's advance box, while ink starts a little inside or
    // outside it, hence the tolerance. The vertical one is wider because the cell is centred, not
    // the ink.
    EXPECT_NEAR(ink.left, k.expected_left, 2) << k.align;
    EXPECT_NEAR((ink.top + ink.bottom) / 2, kH / 2, 4) << k.align;
  }
  Clear();
  RECT narrow{0, 0, 10, kH};
  DrawText(dc_, "Chars", &narrow, DT_SINGLELINE);
  EXPECT_LE(Ink().right, 10);
}

TEST_F(TextCanvas, WordBreakingWrapsAndCalcRectMeasures) {
  SelectObject(dc_, Font(-13, FW_NORMAL, false, "MS Sans Serif"));
  TEXTMETRIC tm;
  GetTextMetrics(dc_, &tm);
  const int one_word = GetTextExtentPoint(dc_, "Missing").cx;
  // Room for the longest word and 4 pixels more, so no two words share a line and the three words
  // take three lines.
  RECT r{0, 0, one_word + 4, 0};
  EXPECT_EQ(DrawText(dc_, "Missing table: maxp", &r, DT_WORDBREAK | DT_CALCRECT), 3 * tm.tmHeight);
  EXPECT_EQ(r.bottom, 3 * tm.tmHeight);
  EXPECT_LE(r.right, one_word + 4);
  RECT wide{0, 0, kW, 0};
  EXPECT_EQ(DrawText(dc_, "Missing table", &wide, DT_WORDBREAK | DT_CALCRECT), tm.tmHeight);
  // The call above has already changed wide, which does no harm: without DT_WORDBREAK the newline
  // alone breaks the text.
  EXPECT_EQ(DrawText(dc_, "one\ntwo", &wide, DT_CALCRECT), 2 * tm.tmHeight);
}

TEST_F(TextCanvas, PrefixesUnderlineUnlessTurnedOff) {
  SelectObject(dc_, Font(-13, FW_NORMAL, false, "MS Sans Serif"));
  RECT r{0, 0, kW, kH};
  DrawText(dc_, "&Yes", &r, DT_SINGLELINE | DT_CALCRECT);
  // The ampersand marks the next letter and takes no width itself; with DT_NOPREFIX below it is
  // measured as a character.
  EXPECT_EQ(r.right, GetTextExtentPoint(dc_, "Yes").cx);
  r = RECT{0, 0, kW, kH};
  DrawText(dc_, "&Yes", &r, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
  EXPECT_EQ(r.right, GetTextExtentPoint(dc_, "&Yes").cx);

  // DT_CALCRECT has shrunk r to the text, so it is set back before drawing. Both drawings then use
  // the same rectangle and their ink can be compared.
  r = RECT{0, 0, kW, kH};
  DrawText(dc_, "Yes", &r, DT_SINGLELINE);
  const RECT plain = Ink();
  Clear();
  DrawText(dc_, "&Yes", &r, DT_SINGLELINE);
  // No letter of the word hangs below the baseline, so an underline must be the lowest ink.
  EXPECT_GT(Ink().bottom, plain.bottom) << "the Y is underlined";
}

TEST_F(TextCanvas, ItalicIsSlantedEvenWithoutAnItalicFace) {
  SelectObject(dc_, Font(-20, FW_NORMAL, false, "MS Sans Serif"));
  TextOut(dc_, 10, 5, "l");
  const std::string upright = Picture();
  Clear();
  SelectObject(dc_, Font(-20, FW_NORMAL, true, "MS Sans Serif"));
  TextOut(dc_, 10, 5, "l");
  EXPECT_NE(Picture(), upright);
}

TEST_F(TextCanvas, OpaqueBackgroundFillsTheTextCell) {
  SelectObject(dc_, Font(-13, FW_NORMAL, false, "MS Sans Serif"));
  SetBkColor(dc_, kColorGray);
  // A blank has no ink of its own, so gray at the corner can only come from the background fill,
  // which a new DC does by default.
  TextOut(dc_, 0, 0, " ");
  EXPECT_EQ(BitmapPixels(bmp_)->GetPixel(0, 0), kColorGray);
  Clear();
  SetBkMode(dc_, TRANSPARENT);
  TextOut(dc_, 0, 0, " ");
  EXPECT_EQ(BitmapPixels(bmp_)->GetPixel(0, 0), kColorWhite);
}

}  // namespace
}  // namespace vez
