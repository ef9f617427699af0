// The Debian fonts through vez-convert for the comparison with FreeType:
// one batch run with the default options and one with --large-tables=yes,
// each file read back as glyph entries and kerning pairs, and what the
// font's own bytes say about the run (refusals, kerning subtables).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tests/nativefile/native_test_files.h"
#include "tests/support/be_writer.h"
#include "tests/support/ttf_tables.h"

namespace vez::test {

// The .ttf files in these folders (a missing folder has none), sorted.
std::vector<std::string> FontFilesIn(std::span<const char* const> folders);
// fonts-dejavu-core (and -extra), fonts-liberation2, fonts-freefont-ttf and
// fonts-croscore: the .ttf files installed here, sorted.
std::vector<std::string> InstalledDebianFonts();
// A test name from a font path: its file name without .ttf, letters and
// digits only.
std::string FontTestName(const std::string& path);

struct ConvertedGlyph {
  std::uint16_t code = 0;
  std::optional<std::string> unicode;  // four hexadecimal digits
  std::optional<std::string> name;     // record 1232 as written
  std::int16_t advance = 0;
  std::optional<Bytes> outline;        // record 1201
  int moves = 0;                       // contours of the outline
  std::optional<Bytes> components;     // record 1224
  std::vector<std::uint16_t> componentCodes;
};

struct ConvertedKernPair {
  std::uint16_t left = 0, right = 0;
  std::int16_t value = 0;
  friend bool operator==(const ConvertedKernPair&, const ConvertedKernPair&) = default;
};

struct FontConversion {
  std::string defaultMessage;  // with the default options: the error, or empty
  bool defaultWritten = false; // the default run left a file
  std::string message;         // of the run that counts (with --large-tables=yes after a refusal)
  std::string subsetLine;      // the blocks a subset kept and left out, when the font needed one
  std::string output;          // its file, empty when none
  std::vector<ConvertedGlyph> glyphs;       // of output
  std::vector<ConvertedKernPair> kernPairs;
  int dumpWarnings = -1;                    // vez-dump's count for output
  std::string dumpError;
};

// The font through vez-convert into dir: with the default options, and
// again with --large-tables=yes when that run was refused; the file read
// back and listed by vez-dump.
FontConversion ConvertFontForTest(const std::string& font, const ScratchDir& dir);

// The message the conversion gives a font with a table (other than glyf)
// longer than 65520 bytes: "TAG HEXLENGTH" of the first such required
// table, else of the last such optional one (each load replaces the
// message); nothing when no table is that long.
std::optional<std::string> ExpectedRefusal(const std::string& font);

struct KernSubtables {
  int qualifying = 0;  // format 0, horizontal, not minimum values
  std::vector<KernPairSpec> used;  // the pairs of the last of them
};
KernSubtables ReadKernSubtables(const Bytes& kern);

// The scale of unitsPerEm, and font units to host units (halves to even).
double UnitDivisor(unsigned unitsPerEm);
std::int16_t HostUnits(long fontUnits, double divisor);
// A kerning value: negated, divided, held as a single real, rounded.
std::int16_t HostKernUnits(std::int16_t value, double divisor);

// True when every element of part appears in whole, in the same order.
template <class T>
bool IsSubsequence(const std::vector<T>& part, const std::vector<T>& whole) {
  std::size_t at = 0;
  for (const T& item : part) {
    while (at < whole.size() && !(whole[at] == item)) ++at;
    if (at == whole.size()) return false;
    ++at;
  }
  return true;
}

}  // namespace vez::test
