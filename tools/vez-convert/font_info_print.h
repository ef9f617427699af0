// vez-convert --info: what the file dialog's information panel shows about
// each font, one field a line.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vez::batch {

// Prints the panel of every font; false when any of them is no TrueType font.
// largeTables lifts the 65520-byte limit of a table's load, as in a conversion.
bool PrintFontInfo(const std::vector<std::string>& fonts, bool largeTables, std::ostream& out);

}  // namespace vez::batch
