// Shared by the conversion pass tests: a fixture font written to a
// temporary file, the import's font object opened on it, and a status
// window stand-in that records the texts and can press Cancel.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "convert/import_options.h"
#include "convert/true_type_file.h"
#include "tests/support/sample_font.h"
#include "tests/support/temp_file.h"
#include "truetype/error_state.h"
#include "truetype/status_link.h"

namespace vez::test {

// Behaves as the status window does for the conversion: Pump says stop
// once the error code is positive. `on_pump` plays the user (for example
// pressing Cancel after some glyphs).
class RecordingStatus : public StatusLink {
 public:
  bool Pump() override {
    ++pumps;
    if (on_pump) on_pump(*this);
    return ErrorCode > 0;
  }
  void SetText(StatusField field, std::string_view text) override {
    texts[field] = std::string(text);
    if (field == StatusField::Line2) phases.push_back(std::string(text));
  }
  void Close() override { ++closes; }

  int pumps = 0;
  int closes = 0;
  std::map<StatusField, std::string> texts;
  std::vector<std::string> phases;  // every text of the phase line, in order
  std::function<void(RecordingStatus&)> on_pump;
};

template <class FontObject = TTrueTypeFile>
struct OpenedFontFile {
  std::unique_ptr<TempFile> file;
  std::unique_ptr<FontObject> font;
  FontObject* operator->() { return font.get(); }
};

template <class FontObject = TTrueTypeFile>
OpenedFontFile<FontObject> OpenFontFile(const Bytes& bytes) {
  OpenedFontFile<FontObject> opened{std::make_unique<TempFile>(bytes), std::make_unique<FontObject>()};
  opened.font->Open(kNoHandle, opened.file->path());
  return opened;
}

// Each test starts without an error, with default options and settings,
// and with the recording status window installed.
class ConversionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetGlobalError(kErrNone, "");
    SetLargeTables(false);
    ImportOptions = TImportOptions{};
    SetStatusLink(&status);
  }
  void TearDown() override {
    SetStatusLink(nullptr);
    SetLargeTables(false);
    ImportOptions = TImportOptions{};
  }

  RecordingStatus status;
};

// The bytes of the first table with this tag (empty when there is none).
inline Bytes TableBytes(const FontBuilder& b, std::string_view tag) {
  for (const FontBuilder::Table& t : b.tables())
    if (t.tag == tag) return t.bytes;
  return {};
}

// A font of `count` square glyphs (glyph 0 included), U+0041 onwards
// mapped to glyphs 1 onwards.
inline SampleFontSpec SquareGlyphs(std::size_t count) {
  SampleFontSpec recipe;
  for (std::size_t g = 0; g < count; ++g) {
    SampleGlyph glyph{.contours = {Square(static_cast<std::int16_t>(10 * g), 0, 100)}};
    if (g > 0) glyph.unicodes = {static_cast<std::uint16_t>(0x40 + g)};
    recipe.glyphs.push_back(glyph);
  }
  return recipe;
}

}  // namespace vez::test
