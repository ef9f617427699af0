// Shared by the reader tests: a fixture font written to a temporary file
// and a reader opened on it.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/temp_file.h"
#include "truetype/error_state.h"
#include "truetype/truetype_reader.h"

namespace vez::test {

struct OpenedFont {
  std::unique_ptr<TempFile> file;
  std::unique_ptr<TTrueTypeReader> reader;
  TTrueTypeReader* operator->() { return reader.get(); }
};

inline OpenedFont OpenFont(const Bytes& bytes) {
  OpenedFont font{std::make_unique<TempFile>(bytes), std::make_unique<TTrueTypeReader>()};
  font.reader->Open(kNoHandle, font.file->path());
  return font;
}

// Every test starts with a clear error state and the default settings.
class ReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetGlobalError(kErrNone, "");
    SetLargeTables(false);
  }
  void TearDown() override { SetLargeTables(false); }
};

// The big-endian word at `at` of a span.
inline unsigned BigEndianWord(std::span<const std::uint8_t> bytes, std::size_t at) {
  return unsigned{bytes[at]} << 8 | bytes[at + 1];
}

}  // namespace vez::test
