// The native file reader behind vez-dump, the listing itself, and the
// glyph reading behind vez-dump --svg and vez-proof, on a file of arbitrary
// bytes. The first byte chooses the listing's options (bit 0:
// hexadecimal payloads; bit 1: only the glyph whose code the next two bytes
// give); the rest is the file.
#include <algorithm>
#include <sstream>

#include "fuzz/targets/fuzz_bytes.h"
#include "fuzz/targets/fuzz_targets.h"
#include "nativefile/glyph_outline.h"
#include "nativefile/glyph_svg.h"
#include "nativefile/native_dump.h"
#include "nativefile/native_font.h"
#include "nativefile/native_reader.h"
#include "tests/support/temp_file.h"

namespace vez::fuzz {

namespace {

constexpr std::uint8_t kOptionHex = 0x01;
constexpr std::uint8_t kOptionGlyph = 0x02;

// Every step reads at least a record header, so the walk ends after at most
// one step per header's worth of bytes, and a step never goes back.
void WalkRecords(const std::string& path, std::size_t fileSize) {
  NativeFileReader reader;
  if (!reader.Open(path)) {
    FuzzCheck(!reader.ErrorText().empty(), "a refused file says why");
    return;
  }
  const std::size_t maxSteps = fileSize / kShortRecordHeaderSize + 1;
  NativeRecord rec;
  std::uint32_t lastOffset = 0;
  for (std::size_t step = 0;; ++step) {
    FuzzCheck(step <= maxSteps, "the record walk ends");
    const NativeFileReader::Step result = reader.Next(rec);
    if (result == NativeFileReader::Step::Error) {
      FuzzCheck(!reader.ErrorText().empty(), "a failed step says why");
      FuzzCheck(reader.Next(rec) == NativeFileReader::Step::Error, "an error stays");
      return;
    }
    FuzzCheck(step == 0 || rec.offset > lastOffset, "records follow each other");
    FuzzCheck(rec.offset >= reader.HeaderLength(), "records start after the header");
    lastOffset = rec.offset;
    if (result == NativeFileReader::Step::End) {
      FuzzCheck(reader.Next(rec) == NativeFileReader::Step::End, "the end stays");
      return;
    }
    FuzzCheck(!rec.loaded || rec.data.size() == rec.length, "a loaded record holds its length");
  }
}

// Every glyph entry resolved as a host draws it, and as SVG: the work stays
// bounded whatever the references say.
void DrawGlyphs(const std::string& path) {
  NativeFont font;
  std::string error;
  if (!ReadNativeFont(path, font, error)) {
    FuzzCheck(!error.empty(), "a refused file says why");
    return;
  }
  std::size_t mostNodes = 0;
  for (const NativeGlyph& g : font.glyphs) mostNodes = std::max(mostNodes, g.nodes.size());
  for (const NativeGlyph& g : font.glyphs) {
    GlyphOutline outline = ResolveGlyphOutline(font, g);
    FuzzCheck(outline.contours.size() <= (kMaxComponentParts + 1) * mostNodes, "the outline stays bounded");
    FuzzCheck(GlyphSvg(font, g).find("</svg>") != std::string::npos, "the SVG document is whole");
  }
}

}  // namespace

void FuzzNativeDump(FuzzInput data) {
  ByteTaker input(data);
  const std::uint8_t options = input.U8();
  DumpOptions dump;
  dump.hex = (options & kOptionHex) != 0;
  if (options & kOptionGlyph) dump.glyphCode = input.U16();
  const FuzzInput body = input.Rest();
  test::TempFile file(test::Bytes(body.begin(), body.end()), ".zod");

  std::ostringstream listing;
  std::string error;
  const bool listed = DumpNativeFile(file.path(), dump, listing, error);
  FuzzCheck(listed == error.empty(), "a listing fails exactly when it gives an error line");
  FuzzCheck(error.find('\n') == std::string::npos, "the error is one line");
  WalkRecords(file.path(), body.size());
  DrawGlyphs(file.path());
}

}  // namespace vez::fuzz
