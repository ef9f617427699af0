// Stand-ins for the character mapping, glyph names and subset selection
// until their own files land; they give no codes, names or subset, so a
// conversion cannot complete yet. This file goes when they arrive.
#include "convert/true_type_file.h"

namespace vez {

void TTrueTypeFile::ReadCharMap() {}
bool TTrueTypeFile::ReadFormat4(std::uint32_t) { return false; }
void TTrueTypeFile::AddCode(std::uint16_t, std::uint16_t) {}
std::optional<std::uint16_t> TTrueTypeFile::CodeListEntry(const TBlockNode*, int) const { return std::nullopt; }
std::uint16_t TTrueTypeFile::StandardCode(std::uint16_t, const std::optional<std::string>&) const { return 0; }
std::uint16_t TTrueTypeFile::NextAutoCode() { return kCodeSpaceFull; }
void TTrueTypeFile::SetSlot(std::uint16_t, std::uint16_t, std::uint16_t) {}
std::uint16_t TTrueTypeFile::CodeOfGlyph(std::uint16_t) const { return 0; }
TCodeSlot TTrueTypeFile::NthCodeOfGlyph(std::uint16_t, int) const { return {}; }
void TTrueTypeFile::ReserveCodes() {}
void TTrueTypeFile::AssignCodes() {}
std::uint16_t TTrueTypeFile::AssignCode(TBlockNode*, int) { return 0; }
bool TTrueTypeFile::ReadGlyphNames() { return true; }
void TTrueTypeFile::SelectSubset() {}
int TTrueTypeFile::BlockOfValue(std::uint16_t) const { return -1; }

}  // namespace vez
