// The listing vez-dump prints for a native font file: the header, one line
// per record (offset, tag in decimal and hexadecimal, data length, name and
// decoded payload), indented inside the bracket records, and a summary.
//
//   file: out.zod (1234 bytes)
//   header: version 1, sub-version 60, first record at 16, header long 0
//         16  1 (0x0001) len 0: file start
//         28  259 (0x0103) len 0: glyphs
//         32    1230 (0x04CE) len 0: glyph entry
//         36      1200 (0x04B0) len 2: code 65
//
// A payload that is not what its record should hold gets "  [!] why" at the
// end of its line and counts as a warning; a warning does not fail the dump.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace vez {

struct DumpOptions {
  bool hex = false;                        // payloads as hexadecimal bytes, not decoded
  std::optional<std::uint16_t> glyphCode;  // only the glyph entries with this code
};

// Prints the listing to out. False when the file cannot be read as a native
// file, or is cut short, or (with glyphCode) has no such glyph entry; error
// then holds one line: "PATH: offset N: what is wrong".
bool DumpNativeFile(const std::string& path, const DumpOptions& options, std::ostream& out,
                    std::string& error);

}  // namespace vez
