/*
 * Feeds record payloads to DecodePayload and compares the two strings it returns: a readable text
 * and a description of what is wrong with the bytes. The small builders below put together nodes
 * and component references in the file's little-endian layout, and the tests arrange them in
 * tables of Case rows. A loop in each test decodes row after row, so a new payload usually needs
 * just one more row. Damaged payloads are expected to yield a text as well as a problem.
 */
#include "nativefile/record_decoder.h"

#include <gtest/gtest.h>

#include <vector>

#include "nativefile/native_records.h"
#include "tests/nativefile/sample_native_file.h"

namespace vez {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A whole reference takes six floats and a 16-bit code, 6 * 4 + 2 = 26 bytes. The number of fields
// is not checked here, so the caller has to pass six.
Bytes componentRef(std::vector<float> fields, std::int16_t glyph) {
  Bytes out;
  for (float f : fields) test::AppendFloat(out, f);
  Bytes g = test::LittleEndian({glyph});
  out.insert(out.end(), g.begin(), g.end());
  return out;
}

// The first argument is taken by value, so pieces such as move and plain stay unchanged and can be
// used in several rows.
Bytes concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// An empty problem means that the payload is well formed. The text is compared in either case.
struct Case {
  const char* what;
  std::uint16_t tag;
  Bytes data;
  std::string text;
  std::string problem;
};

TEST(RecordDecoderTest, DecodesEveryKindOfPayload) {
  // Payloads of a wrong size fall back to a hexadecimal dump, while text of the right size with
  // wrong characters is shown in quotes. Numbers have the low byte first: 41 02 is 0x0241 = 577,
  // and FF FF as a signed width is -1. The 20 bytes of the unknown tag show that a dump stops
  // after 16 and ends in dots.
  const Case cases[] = {
      {"bracket", kTagGlyphOpen, {}, "", ""},
      {"bracket with data", kTagGlyphOpen, {1, 2}, "01 02", "no data expected"},
      {"text", kTagFamilyName, {'A', 'b', 0}, "\"Ab\"", ""},
      {"empty text", kTagFamilyName, {0}, "\"\"", ""},
      {"Windows characters are escaped", kTagLegalNotice, {0xA9, '"', '\\', 0},
       "\"\\xA9\\\"\\\\\"", ""},
      {"text without terminator", kTagFamilyName, {'A'}, "\"A\"", "no terminating zero byte"},
      {"text with inner zero", kTagFamilyName, {'A', 0, 'B', 0}, "\"A\\x00B\"",
       "zero byte inside the text (a reader stops there)"},
      {"glyph name", kTagGlyphName, {'A'}, "\"A\"", ""},
      {"space name with zero", kTagGlyphName, {'s', 'p', 'a', 'c', 'e', 0}, "\"space\\x00\"", ""},
      {"unicode", kTagGlyphUnicode, {'0', '0', 'C', '0'}, "U+00C0", ""},
      {"unicode lower case", kTagGlyphUnicode, {'0', '0', 'c', '0'}, "\"00c0\"",
       "4 upper-case hexadecimal digits expected"},
      {"unicode short", kTagGlyphUnicode, {'4', '1'}, "34 31", "4 bytes expected, 2 found"},
      {"code", kTagGlyphCode, {0x41, 0x02}, "577", ""},
      {"negative width", kTagAdvanceWidth, {0xFF, 0xFF}, "-1", ""},
      {"word of 3 bytes", kTagAdvanceWidth, {1, 2, 3}, "01 02 03", "2 bytes expected, 3 found"},
      {"class byte", kTagFamilyClass, {8}, "8", ""},
      {"italic angle", kTagItalicAngle, {0x00, 0x00, 0x50, 0xC1}, "-13", ""},
      {"font box", kTagFontBox, test::LittleEndian({-512, -200, 1000, 800}),
       "xMin -512 yMin -200 xMax 1000 yMax 800", ""},
      {"panose", kTagPanose, {2, 11, 6, 9, 0, 0, 0, 0, 0, 1}, "2 11 6 9 0 0 0 0 0 1", ""},
      {"family value", kTagFamilyValue, {80, 0}, "80 (decorative)", ""},
      {"family value unnamed", kTagFamilyValue, {7, 0}, "7", ""},
      {"encoding entry", kTagEncodingEntry, {65, 0, 'K', 'R', 'V', '6', '5', 0},
       "code 65 \"KRV65\"", ""},
      {"encoding entry cut", kTagEncodingEntry, {65, 0},
       "41 00", "code and zero-terminated name expected, 2 bytes found"},
      {"kerning pair", kTagKernPair, test::LittleEndian({65, 86, -75}),
       "left 65 right 86 value -75", ""},
      {"unknown tag", 0x7777, Bytes(20, 0xAB),
       "AB AB AB AB AB AB AB AB AB AB AB AB AB AB AB AB ...", ""},
  };
  for (const Case& c : cases) {
    // Adds the row's name to a failure message. As the checks are EXPECTs, the rows after a
    // failing one still run.
    SCOPED_TRACE(c.what);
    DecodedPayload d = DecodePayload(c.tag, c.data);
    EXPECT_EQ(d.text, c.text);
    EXPECT_EQ(d.problem, c.problem);
  }
}

// Five bytes: x and y as signed 16-bit values, low byte first, then the type.
Bytes node(std::int16_t x, std::int16_t y, std::uint8_t type) {
  Bytes out = test::LittleEndian({x, y});
  out.push_back(type);
  return out;
}

// A contour starts with a move, and a curve is the sequence ctl1, ctl2, curve. Nodes that break
// this are still listed in the text, and the problem counts nodes from 1.
TEST(RecordDecoderTest, OutlineNodesAndTheirGrammar) {
  // The negative x shows that coordinates are read as signed.
  Bytes move = node(0, 0, ntMoveTo), line = node(-1, 100, ntLineTo);
  Bytes c1 = node(1, 2, ntCurveCtl1), c2 = node(3, 4, ntCurveCtl2), to = node(5, 6, ntCurveTo);
  Bytes curve = concat(concat(c1, c2), to);
  // A sequence broken by a node is reported with the number of that node: in move, ctl1, line it
  // is node 3. A curve that lacks its end is noticed after the last node and has no number. The
  // stray row has 5 + 3 = 8 bytes, one whole node and three left over.
  const Case cases[] = {
      {"empty", kTagOutline, {}, "0 nodes", ""},
      {"triangle", kTagOutline, test::TriangleOutline(),
       "3 nodes: move 0 0, line 100 0, line 0 100", ""},
      {"curve", kTagOutline, concat(move, curve),
       "4 nodes: move 0 0, ctl1 1 2, ctl2 3 4, curve 5 6", ""},
      {"two contours", kTagOutline, concat(concat(move, line), concat(move, line)),
       "4 nodes: move 0 0, line -1 100, move 0 0, line -1 100", ""},
      {"no move first", kTagOutline, line, "1 node: line -1 100",
       "node 1: a contour must start with a move"},
      {"ctl2 alone", kTagOutline, concat(move, c2), "2 nodes: move 0 0, ctl2 3 4",
       "node 2: ctl2 without ctl1"},
      {"ctl1 then line", kTagOutline, concat(concat(move, c1), line),
       "3 nodes: move 0 0, ctl1 1 2, line -1 100", "node 3: ctl1 must be followed by ctl2"},
      {"curve cut", kTagOutline, concat(concat(move, c1), c2),
       "3 nodes: move 0 0, ctl1 1 2, ctl2 3 4", "the last curve is cut short"},
      {"unknown type", kTagOutline, concat(move, node(7, 8, 0x99)),
       "2 nodes: move 0 0, type 99 7 8", "node 2: unknown type"},
      {"stray bytes", kTagOutline, concat(move, {1, 2, 3}), "1 node: move 0 0",
       "3 bytes after the last whole node"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DecodedPayload d = DecodePayload(c.tag, c.data);
    EXPECT_EQ(d.text, c.text);
    EXPECT_EQ(d.problem, c.problem);
  }
}

TEST(RecordDecoderTest, ComponentReferences) {
  Bytes plain = componentRef({1, 0, 1, 0, 10, -5}, 65);
  // Its matrix differs from 1 0 1 0, so the text has to show it. For plain the matrix is left out.
  Bytes scaled = componentRef({0.5f, 0, 0.5f, 0, 0, 0}, 66);
  // The stray row is 26 + 1 = 27 bytes long: one whole reference is listed and the last byte is
  // reported.
  const Case cases[] = {
      {"one", kTagComponents, plain, "1 reference: ref 65 dx 10 dy -5", ""},
      {"matrix shown", kTagComponents, concat(plain, scaled),
       "2 references: ref 65 dx 10 dy -5, ref 66 dx 0 dy 0 matrix 0.5 0 0.5 0", ""},
      {"stray", kTagComponents, concat(plain, {1}), "1 reference: ref 65 dx 10 dy -5",
       "1 bytes after the last whole reference"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DecodedPayload d = DecodePayload(c.tag, c.data);
    EXPECT_EQ(d.text, c.text);
    EXPECT_EQ(d.problem, c.problem);
  }
}

}  // namespace
}  // namespace vez
