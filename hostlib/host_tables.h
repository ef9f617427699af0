// The host library's data tables, made from the text files compiled into
// the program (data/*.txt) while it compiles:
//   ugl2ps.txt             "XXXX;name": Unicode value to glyph name
//   applenames.txt         the 258 standard Macintosh glyph names, in order
//   standard-encoding.txt  "code;name": the host's standard encoding, 1 to 255
//   unicode-blocks.txt     "XXXX-YYYY Name": the 48 Unicode block texts
#pragma once

#include <span>
#include <string_view>

#include "platform/kernel/win_types.h"

namespace vez {

struct UnicodeGlyphName {
  WORD value;
  std::string_view name;
};

struct HostTables {
  std::span<const UnicodeGlyphName> nameByUnicode;  // ascending by value
  std::span<const std::string_view> appleNames;
  std::span<const std::string_view, 256> standardEncoding;  // by code; "" = no name
  std::span<const std::string_view> unicodeBlocks;
};

const HostTables& GetHostTables();

// The raw texts, for tests that check the files themselves.
std::string_view Ugl2psSource();
std::string_view AppleNamesSource();
std::string_view StandardEncodingSource();
std::string_view UnicodeBlocksSource();

}  // namespace vez
