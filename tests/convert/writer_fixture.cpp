/*
 * Prepares a converted font for tests of the native file writer and reads the written file back as
 * comparable values. A test first converts a font, then arranges its codes, names and payloads,
 * and then writes; before the conversion there is no font to arrange or write. SetUp resets
 * process-wide error, option and status state that would otherwise carry over between tests.
 * Reading yields one flat list of records, from which the other helpers pick glyph entries,
 * kerning pairs or single tags.
 */
#include "tests/convert/writer_fixture.h"

#include <algorithm>

#include "nativefile/native_records.h"

namespace vez::test {

std::vector<NativeRecord> ReadNativeRecords(const std::string& path) {
  NativeFileReader reader;
  std::vector<NativeRecord> records;
  if (!reader.Open(path)) {
    ADD_FAILURE() << "cannot read " << path << ": " << reader.ErrorText();
    return records;
  }
  for (;;) {
    NativeRecord rec;
    const NativeFileReader::Step step = reader.Next(rec);
    if (step == NativeFileReader::Step::Error) {
      ADD_FAILURE() << reader.ErrorText();
      break;
    }
    // The end record is stored too, so the list of a complete file finishes with it. After an
    // error the list keeps the records read before it.
    records.push_back(std::move(rec));
    if (step == NativeFileReader::Step::End) break;
  }
  return records;
}

// The low byte comes first: FE FF gives 0xFFFE, which is -2. Data too short for both bytes makes
// at() throw.
std::int16_t Int16At(const std::vector<std::uint8_t>& data, std::size_t at) {
  return static_cast<std::int16_t>(data.at(at) | (data.at(at + 1) << 8));
}

static std::uint16_t Word(const std::vector<std::uint8_t>& data, std::size_t at) {
  return static_cast<std::uint16_t>(Int16At(data, at));
}

std::vector<WrittenGlyph> GlyphEntries(const std::vector<NativeRecord>& records) {
  std::vector<WrittenGlyph> glyphs;
  WrittenGlyph* open = nullptr;
  for (const NativeRecord& rec : records) {
    if (rec.tag == kTagGlyphOpen) {
      // Growing the vector can move its elements, so the pointer is taken afresh with each entry
      // and no older one is used again.
      open = &glyphs.emplace_back();
      continue;
    }
    if (open == nullptr) continue;
    const std::string text(rec.data.begin(), rec.data.end());
    switch (rec.tag) {
      // This continue goes on with the loop over the records, so the closing tag is not added to
      // the entry's tags.
      case kTagGlyphClose: open = nullptr; continue;
      case kTagGlyphCode: open->code = Word(rec.data, 0); break;
      case kTagGlyphUnicode: open->unicode = text; break;
      case kTagGlyphName: open->name = text; break;
      case kTagSideBearingShift: open->shift = Int16At(rec.data, 0); break;
      case kTagAdvanceWidth: open->advance = Int16At(rec.data, 0); break;
      case kTagOutline: open->outline = rec.data; break;
      case kTagComponents: open->components = rec.data; break;
      default: break;
    }
    open->tags.push_back(rec.tag);
  }
  return glyphs;
}

std::vector<WrittenKernPair> KernRecords(const std::vector<NativeRecord>& records) {
  std::vector<WrittenKernPair> pairs;
  for (const NativeRecord& rec : records) {
    if (rec.tag != kTagKernPair) continue;
    pairs.push_back({Word(rec.data, 0), Word(rec.data, 2), Int16At(rec.data, 4)});
  }
  return pairs;
}

// The result points into the caller's vector, which must outlive it and stay unchanged.
const NativeRecord* FindNative(const std::vector<NativeRecord>& records, std::uint16_t tag) {
  for (const NativeRecord& rec : records)
    if (rec.tag == tag) return &rec;
  return nullptr;
}

std::vector<std::uint16_t> Tags(const std::vector<NativeRecord>& records) {
  std::vector<std::uint16_t> tags;
  for (const NativeRecord& rec : records) tags.push_back(rec.tag);
  return tags;
}

SampleFontSpec UnmappedGlyphs(std::size_t count, const std::vector<std::size_t>& empty) {
  SampleFontSpec recipe;
  for (std::size_t g = 0; g < count; ++g) {
    SampleGlyph glyph{.advanceWidth = static_cast<std::uint16_t>(500 + g)};
    if (std::find(empty.begin(), empty.end(), g) == empty.end())
      glyph.contours = {Square(static_cast<std::int16_t>(10 * g), 0, 100)};
    recipe.glyphs.push_back(glyph);
  }
  return recipe;
}

void WriterTest::SetUp() {
  SetGlobalError(kErrNone, "");
  SetLargeTables(false);
  ImportOptions = TImportOptions{};
  SetStatusLink(&status);
  // Reserved as the import run reserves its temporary file; the writer
  // truncates it.
  output_file_ = std::make_unique<TempFile>(Bytes{}, ".zod");
  output_ = output_file_->path();
}

void WriterTest::TearDown() {
  // The link points at a member of this fixture, so it must be cleared before the fixture is
  // destroyed.
  SetStatusLink(nullptr);
  ImportOptions = TImportOptions{};
  output_file_.reset();
}

// A failed assertion here returns from Convert only, and the calling test runs on unless it checks
// for fatal failures. The status history is cleared last, so that it holds just what arrives after
// the conversion.
void WriterTest::Convert(const FontBuilder& builder) {
  input = std::make_unique<TempFile>(builder.Build());
  font = std::make_unique<TTrueTypeFile>();
  font->Open(kNoHandle, input->path());
  ASSERT_EQ(font->ErrorCode, 0);
  ASSERT_TRUE(font->ConvertFont()) << "error " << ErrorCode << " " << ErrorMessage;
  font->GlyphByCode.fill(0);
  font->UnicodeByCode.fill(0);
  status.texts.clear();
}

void WriterTest::SetCode(std::uint16_t x, std::uint16_t u, std::uint16_t g) {
  font->GlyphByCode.at(x) = g;
  font->UnicodeByCode.at(x) = u;
}

TBlockNode& WriterTest::Node(std::uint16_t g) { return *font->GlyphStore.FindOrAppend(static_cast<std::int16_t>(g)); }

void WriterTest::SetName(std::uint16_t g, const std::string& name) { Node(g).info->name = name; }

void WriterTest::SetPayload(std::uint16_t g, const std::vector<std::uint8_t>& bytes) {
  TBlockNode& node = Node(g);
  node.data = std::make_unique<std::uint8_t[]>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), node.data.get());
  // The size field has 16 bits, so a payload may have at most 65535 bytes.
  node.size = static_cast<std::uint16_t>(bytes.size());
}

bool WriterTest::Write() { return WriteNativeFile(*font, output_.c_str(), &counts); }

}  // namespace vez::test
