// The host library's data tables, read once from the text files compiled
// into the program (data/*.txt):
//   ugl2ps.txt             "XXXX;name": Unicode value to glyph name
//   applenames.txt         the 258 standard Macintosh glyph names, in order
//   standard-encoding.txt  "code;name": the host's standard encoding, 1 to 255
//   unicode-blocks.txt     "XXXX-YYYY Name": the 48 Unicode block texts
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/kernel/win_types.h"

namespace vez {

struct HostTables {
  std::vector<std::pair<WORD, std::string>> nameByUnicode;  // ascending by value
  std::vector<std::string> appleNames;
  std::array<std::string, 256> standardEncoding;  // by code; "" = no name
  std::vector<std::string> unicodeBlocks;
};

const HostTables& GetHostTables();

// The raw texts, for tests that check the files themselves.
std::string_view Ugl2psSource();
std::string_view AppleNamesSource();
std::string_view StandardEncodingSource();
std::string_view UnicodeBlocksSource();

}  // namespace vez
