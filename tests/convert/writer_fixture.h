// Shared by the native file writer tests: a converted fixture font whose
// code space, names and glyph store a test then arranges by hand, the
// writer run on it, and the written file read back as records and as glyph
// entries.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "convert/import_options.h"
#include "convert/native_writer.h"
#include "convert/true_type_file.h"
#include "nativefile/native_reader.h"
#include "tests/support/sample_font.h"
#include "tests/support/temp_file.h"
#include "truetype/error_state.h"
#include "truetype/status_link.h"

namespace vez::test {

// Every text each status field received, in order.
class StatusHistory : public StatusLink {
 public:
  bool Pump() override { return ErrorCode > 0; }
  void SetText(StatusField field, std::string_view text) override { texts[field].emplace_back(text); }
  void Close() override {}

  std::string Last(StatusField field) const {
    auto it = texts.find(field);
    return it == texts.end() || it->second.empty() ? std::string() : it->second.back();
  }
  std::map<StatusField, std::vector<std::string>> texts;
};

// One glyph entry (1230 to 1231) of a written file.
struct WrittenGlyph {
  std::uint16_t code = 0;
  std::optional<std::string> unicode;    // 1250
  std::optional<std::string> name;       // 1232, its bytes as written
  std::int16_t shift = 0;                // 1216
  std::int16_t advance = 0;              // 1217
  std::optional<std::vector<std::uint8_t>> outline;     // 1201
  std::optional<std::vector<std::uint8_t>> components;  // 1224
  std::vector<std::uint16_t> tags;       // every tag inside the entry, in order
};

struct WrittenKernPair {
  std::uint16_t left = 0, right = 0;
  std::int16_t value = 0;
  friend bool operator==(const WrittenKernPair&, const WrittenKernPair&) = default;
};

// The records of a native file, read back; fails the test when the file
// cannot be read to its end record.
std::vector<NativeRecord> ReadNativeRecords(const std::string& path);
std::vector<WrittenGlyph> GlyphEntries(const std::vector<NativeRecord>& records);
std::vector<WrittenKernPair> KernRecords(const std::vector<NativeRecord>& records);
// The first record with this tag, or null.
const NativeRecord* FindNative(const std::vector<NativeRecord>& records, std::uint16_t tag);
std::vector<std::uint16_t> Tags(const std::vector<NativeRecord>& records);
std::int16_t Int16At(const std::vector<std::uint8_t>& data, std::size_t at);

// A font with `count` glyphs, none mapped by its cmap, so that the store
// holds them in index order; glyph g is a square at x = 10 g with advance
// width 500 + g, or empty when listed in `empty`.
SampleFontSpec UnmappedGlyphs(std::size_t count, const std::vector<std::size_t>& empty = {});

class WriterTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens and converts the font, then empties the code space so that the
  // test decides every code.
  void Convert(const FontBuilder& font);
  void Convert(const SampleFontSpec& recipe) { Convert(SampleFont(recipe)); }

  // Code x holds glyph g with Unicode value u.
  void SetCode(std::uint16_t x, std::uint16_t u, std::uint16_t g);
  TBlockNode& Node(std::uint16_t g);
  void SetName(std::uint16_t g, const std::string& name);
  void SetPayload(std::uint16_t g, const std::vector<std::uint8_t>& bytes);

  // Runs the writer into the output file; true when it says so.
  bool Write();
  std::vector<NativeRecord> Records() { return ReadNativeRecords(output_); }
  std::vector<WrittenGlyph> Glyphs() { return GlyphEntries(Records()); }
  const std::string& OutputPath() const { return output_; }

  StatusHistory status;
  std::unique_ptr<TempFile> input;
  std::unique_ptr<TTrueTypeFile> font;
  TNativeFileCounts counts;

 private:
  std::unique_ptr<TempFile> output_file_;
  std::string output_;
};

}  // namespace vez::test
