/*
 * Runs the command line converter on a font and gathers what it printed and wrote, next to
 * expectations computed from the font's own bytes. ConvertFontForTest drives one font: it
 * converts, retries with large tables if no file appeared, parses the file and has it listed by
 * the dump tool. Both tools run through the shell, and their output passes through files in the
 * scratch folder. ExpectedRefusal, ReadKernSubtables and the unit functions never call the
 * converter, so their results are an independent measure for it.
 */
#include "tests/fonts/convert_fonts_support.h"

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <regex>
#include <sstream>

#include "nativefile/native_reader.h"
#include "nativefile/native_records.h"

namespace vez::test {

namespace {

const char* const kFontFolders[] = {
    "/usr/share/fonts/truetype/dejavu",
    "/usr/share/fonts/truetype/liberation2",
    "/usr/share/fonts/truetype/freefont",
    "/usr/share/fonts/truetype/croscore",
};

// The longest length still accepted: 65520 passes, while 65521 is refused and reported as FFF1.
constexpr std::uint32_t kMaxTableLength = 65520;
// The tables in the order the conversion loads them; the required ones
// stop it at the first that fails.
const char* const kRequiredTables[] = {"maxp", "head", "hhea", "cmap", "loca", "name"};
const char* const kOptionalTables[] = {"OS/2", "post", "hmtx", "kern"};

// Inside single quotes the shell takes everything literally except the quote itself, so that one
// is closed, escaped and reopened: it's becomes 'it'\''s'.
std::string Quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string Text(const ByteVector& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Native records store the low byte first, unlike the font tables that BigEndian reads. The index
// is not checked, so the record must hold both bytes.
std::uint16_t Word(const Bytes& data, std::size_t at) {
  return static_cast<std::uint16_t>(data[at] | (data[at + 1] << 8));
}

std::uint32_t BigEndian(const Bytes& data, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | data[at + i];
  return v;
}

std::string NativeName(const std::string& font) {
  std::filesystem::path name = std::filesystem::path(font).filename();
  name.replace_extension();
  return name.string() + ".zod";
}

// An error ends the loop just as the end record does, without failing the test; what was read
// until then stays in run. Kerning pairs are taken wherever they stand, the other fields only
// inside an open glyph entry.
void ReadConverted(const std::string& path, FontConversion& run) {
  NativeFileReader reader;
  if (!reader.Open(path)) return;
  ConvertedGlyph* open = nullptr;
  for (;;) {
    NativeRecord rec;
    const NativeFileReader::Step step = reader.Next(rec);
    if (step != NativeFileReader::Step::Record) break;
    switch (rec.tag) {
      case kTagGlyphOpen: open = &run.glyphs.emplace_back(); break;
      case kTagGlyphClose: open = nullptr; break;
      case kTagKernPair:
        run.kernPairs.push_back({Word(rec.data, 0), Word(rec.data, 2), static_cast<std::int16_t>(Word(rec.data, 4))});
        break;
      default: break;
    }
    if (open == nullptr) continue;
    switch (rec.tag) {
      case kTagGlyphCode: open->code = Word(rec.data, 0); break;
      case kTagGlyphUnicode: open->unicode = Text(rec.data); break;
      case kTagGlyphName: open->name = Text(rec.data); break;
      case kTagAdvanceWidth: open->advance = static_cast<std::int16_t>(Word(rec.data, 0)); break;
      case kTagOutline:
        open->outline = rec.data;
        // The type is byte 4 of each node, so the walk starts there and steps by whole nodes.
        for (std::size_t at = 4; at < rec.data.size(); at += kOutlineNodeSize)
          if (rec.data[at] == ntMoveTo) ++open->moves;
        break;
      case kTagComponents:
        open->components = rec.data;
        for (std::size_t at = 0; at + kNativeComponentRefSize <= rec.data.size(); at += kNativeComponentRefSize)
          open->componentCodes.push_back(Word(rec.data, at + 24));
        break;
      default: break;
    }
  }
}

void Dump(const ScratchDir& dir, FontConversion& run) {
  const std::string out = dir.path(".dump-out"), err = dir.path(".dump-err");
  const std::string command = Quoted(std::string(VEZ_BIN_DIR) + "/vez-dump") + " " + Quoted(run.output) + " >" +
                              Quoted(out) + " 2>" + Quoted(err);
  const int status = std::system(command.c_str());
  const std::string listing = Text(ReadWholeFile(out));
  run.dumpError = Text(ReadWholeFile(err));
  std::smatch m;
  const std::regex summary("summary: .*, ([0-9]+) warnings?\n");
  // The count stays at -1 unless the tool exits with 0 and prints its summary, so a failed dump
  // cannot pass for one with 0 warnings.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && std::regex_search(listing, m, summary))
    run.dumpWarnings = std::stoi(m[1]);
}

}  // namespace

std::vector<std::string> FontFilesIn(std::span<const char* const> folders) {
  std::vector<std::string> fonts;
  for (const char* folder : folders) {
    std::error_code error;
    // With the error argument a missing folder gives an empty range instead of an exception.
    for (const auto& item : std::filesystem::directory_iterator(folder, error))
      if (item.path().extension() == ".ttf") fonts.push_back(item.path().string());
  }
  std::sort(fonts.begin(), fonts.end());
  return fonts;
}

std::vector<std::string> InstalledDebianFonts() { return FontFilesIn(kFontFolders); }

// GoogleTest accepts only letters, digits and underscores in parameter names and wants them
// unique. LiberationSans-Bold.ttf becomes LiberationSansBold, so two files that differ just in
// dropped characters would clash.
std::string FontTestName(const std::string& path) {
  std::string name;
  for (char c : std::filesystem::path(path).stem().string())
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
  return name;
}

FontConversion ConvertFontForTest(const std::string& font, const ScratchDir& dir) {
  FontConversion run;
  const std::string output = dir.path(NativeName(font));
  const std::string err = dir.path(".convert-err");
  const auto convert = [&](bool largeTables) {
    std::string command = Quoted(std::string(VEZ_BIN_DIR) + "/vez-convert");
    if (largeTables) command += " --large-tables=yes";
    command += " " + Quoted(font) + " -o " + Quoted(output) + " 2>" + Quoted(err);
    const int status = std::system(command.c_str());
    // The exit code itself is not tested, since a refusal is judged by its message and the absence
    // of a file.
    EXPECT_TRUE(WIFEXITED(status)) << command;
    std::string text = Text(ReadWholeFile(err));
    const std::string prefix = "vez-convert: " + font + ": ";
    // The line that says which blocks a subset kept is no message of the
    // filter's: it is kept apart.
    const std::string subset = prefix + "Select Subset to Import: ";
    if (text.rfind(subset, 0) == 0) {
      const std::size_t end = text.find('\n');
      run.subsetLine = text.substr(prefix.size(), end == std::string::npos ? std::string::npos : end - prefix.size());
      text = end == std::string::npos ? std::string() : text.substr(end + 1);
    }
    if (text.rfind(prefix, 0) == 0) text = text.substr(prefix.size());
    // The message box's text; an explanation may follow on further lines.
    return text.substr(0, text.find('\n'));
  };
  run.defaultMessage = convert(false);
  // Both runs write to the same path, so this must be noted before the second one. It also means
  // that dir must not already hold a file of that name.
  run.defaultWritten = std::filesystem::exists(output);
  run.message = run.defaultWritten ? run.defaultMessage : convert(true);
  if (!std::filesystem::exists(output)) return run;
  run.output = output;
  ReadConverted(output, run);
  Dump(dir, run);
  return run;
}

std::optional<std::string> ExpectedRefusal(const std::string& font) {
  const ByteVector file = ReadWholeFile(font);
  if (file.size() < 12) return std::nullopt;
  const std::uint32_t count = BigEndian(file, 4, 2);
  std::map<std::string, std::uint32_t> lengths;
  // The directory starts at byte 12 with 16 bytes per table, the length being the last 4. An entry
  // that is cut off by the end of the file ends the walk.
  for (std::uint32_t i = 0; i < count && 12 + 16 * (i + 1) <= file.size(); ++i) {
    const std::size_t at = 12 + 16 * i;
    const std::string tag(file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at) + 4);
    lengths.try_emplace(tag, BigEndian(file, at + 12, 4));
  }
  // A kern table of 70000 bytes gives "kern 11170".
  const auto refusal = [&](const char* tag) -> std::optional<std::string> {
    auto it = lengths.find(tag);
    if (it == lengths.end() || it->second <= kMaxTableLength) return std::nullopt;
    char hex[16];
    std::snprintf(hex, sizeof hex, "%X", it->second);
    return std::string(tag) + " " + hex;
  };
  for (const char* tag : kRequiredTables)
    if (std::optional<std::string> text = refusal(tag)) return text;
  std::optional<std::string> last;
  for (const char* tag : kOptionalTables)
    if (std::optional<std::string> text = refusal(tag)) last = text;
  return last;
}

KernSubtables ReadKernSubtables(const Bytes& kern) {
  KernSubtables result;
  if (kern.size() < 4) return result;
  const std::uint32_t tables = BigEndian(kern, 2, 2);
  std::size_t h = 4;
  for (std::uint32_t t = 0; t < tables && h + 14 <= kern.size(); ++t) {
    const std::uint32_t length = BigEndian(kern, h + 2, 2);
    const std::uint32_t coverage = BigEndian(kern, h + 4, 2);
    if ((coverage >> 8) == 0 && (coverage & 1) != 0 && (coverage & 2) == 0) {
      ++result.qualifying;
      result.used.clear();
      const std::uint32_t pairs = BigEndian(kern, h + 6, 2);
      // The loop is bounded by the pair count and the end of the table, not by the subtable's
      // length. That field has 16 bits and cannot cover more than 10920 pairs, as 14 + 6 * 10921
      // is already 65540.
      for (std::uint32_t p = 0; p < pairs && h + 14 + 6 * (p + 1) <= kern.size(); ++p) {
        const std::size_t at = h + 14 + 6 * p;
        result.used.push_back({static_cast<std::uint16_t>(BigEndian(kern, at, 2)),
                               static_cast<std::uint16_t>(BigEndian(kern, at + 2, 2)),
                               static_cast<std::int16_t>(BigEndian(kern, at + 4, 2))});
      }
    }
    // A length below the 6 bytes that hold version, length and coverage cannot lead to a next
    // subtable; with 0 the same one would be counted again.
    if (length < 6) break;
    h += length;
  }
  return result;
}

// 2048 units give 2 and 1000 give 1, both exact. Other sizes, such as 2200, give a quotient
// rounded to single precision, and expected values must be computed with that same rounding. Zero
// would yield a divisor of 0.
double UnitDivisor(unsigned unitsPerEm) {
  if (unitsPerEm % 1000 == 0) return unitsPerEm / 1000;
  if (unitsPerEm % 1024 == 0) return unitsPerEm / 1024;
  return static_cast<float>(unitsPerEm / 1000.0);
}

// The value is cut to 16 bits before the division, so 40000 counts as -25536. With divisor 2, 1025
// becomes 512 and 1027 becomes 514.
std::int16_t HostUnits(long fontUnits, double divisor) {
  return static_cast<std::int16_t>(std::nearbyint(static_cast<std::int16_t>(fontUnits) / divisor));
}

// With divisor 2, -75 becomes 37.5 and then 38. The clamp must precede the final cast: -32768 with
// divisor 1 negates to 32768, which does not fit and is held at 32767.
std::int16_t HostKernUnits(std::int16_t value, double divisor) {
  const double v = std::nearbyint(static_cast<float>(-static_cast<double>(value) / divisor));
  return static_cast<std::int16_t>(std::clamp(v, -32768.0, 32767.0));
}

}  // namespace vez::test
