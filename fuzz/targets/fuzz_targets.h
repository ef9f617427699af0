// The bodies of the fuzz targets, one function per target. The libFuzzer
// programs (fuzz/fuzz_*.cpp) and the replay of kept inputs (tests/regress)
// call the same function, so an input that once crashed a fuzzer is run by
// the ordinary test suite exactly as the fuzzer ran it.
//
// A target returns normally on any input. A broken promise of the code under
// test that is not a crash (a table changed by a lookup, an index that
// disagrees with a scan) ends the process through FuzzCheck, which the
// fuzzer reports as a finding and the test run as a failure.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace vez::fuzz {

using FuzzInput = std::span<const std::uint8_t>;
using FuzzEntry = void (*)(FuzzInput data);

// The TrueType reader on a whole file of arbitrary bytes.
void FuzzReader(FuzzInput data);
// NameString on a well-formed font whose name table is the input.
void FuzzNameString(FuzzInput data);
// The native file reader and the listing of vez-dump on a file.
void FuzzNativeDump(FuzzInput data);
// Profile (INI) files: reading the program's settings, and a write.
void FuzzProfile(FuzzInput data);
// Glyph locations from an arbitrary loca table.
void FuzzGlyphLocations(FuzzInput data);
// The glyph store driven by a script of operations.
void FuzzGlyphStore(FuzzInput data);
// Glyph parsing and composite conversion (passes 1 and 2) on glyf data.
void FuzzGlyphParse(FuzzInput data);
// The character mapping, through the whole conversion, on a cmap table.
void FuzzCharMap(FuzzInput data);
// The whole conversion (reader, conversion pass, writer) of a font file.
void FuzzConvert(FuzzInput data);
// One import through the shell (RunImport), as the host asks for it.
void FuzzImportRun(FuzzInput data);
// The host's command line and the import text.
void FuzzCommandLine(FuzzInput data);

struct FuzzTarget {
  std::string_view name;  // folder name of its seeds and kept inputs
  FuzzEntry entry;
};

// Every target, in a fixed order.
std::span<const FuzzTarget> AllFuzzTargets();
// The target of that name, or null.
const FuzzTarget* FindFuzzTarget(std::string_view name);

// Ends the process with a message when a promise does not hold.
void FuzzCheck(bool holds, const char* what);

}  // namespace vez::fuzz
