// What the font information panel of the file dialog shows about one font:
// its names, weight, vendor, PANOSE, family class, box, units per em,
// italic angle and style flags, each already in the panel's own text form
// (an absent text is a single blank, as the panel's fields show it).
// The dialog puts these texts into its controls; `vez-convert --info`
// prints them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "truetype/truetype_reader.h"

namespace vez {

inline constexpr char kNotATrueTypeFont[] = "Not a TrueType font";
inline constexpr char kBlankField[] = " ";

struct TFontInfo {
  // Texts in the 8-bit Windows character set, as NameString gives them.
  std::string Style = kBlankField;           // name ID 2
  std::string PostScriptName = kBlankField;  // name ID 6
  std::string Version = kBlankField;         // name ID 5
  // OS/2
  std::string Weight = kBlankField;          // usWeightClass, unsigned
  std::string Vendor = kBlankField;          // achVendID, up to four characters
  std::string Panose = kBlankField;          // ten groups: a blank, the byte right-aligned in 2
  std::string FamilyClass = kBlankField;     // sFamilyClass high byte
  std::string FamilySubclass = kBlankField;  // sFamilyClass low byte
  // head
  std::string XMin = kBlankField, YMin = kBlankField, XMax = kBlankField, YMax = kBlankField;
  std::string UnitsPerEm = kBlankField;
  // post: the integer part of italicAngle with one decimal ("-13.0" for -12.5)
  std::string ItalicAngle = kBlankField;
  bool FixedPitch = false;     // PANOSE proportion byte is 9
  bool Italic = false;         // fsSelection 0x0001, else macStyle 0x0002
  bool Bold = false;           // fsSelection 0x0020, else macStyle 0x0001
  bool HasUnicodeMap = false;  // a cmap encoding record (3, 1)
};

// Opens reader on path and loads what the panel reads: name and head are
// required (false at the first failure, with the reader's ErrorCode set),
// OS/2, post and cmap are loaded when present. True when ErrorCode is 0.
bool OpenForInfo(TTrueTypeReader& reader, std::string_view path);

// The full name (name ID 4) of a reader opened by OpenForInfo.
std::optional<std::string> FullNameOf(TTrueTypeReader& reader);

// The panel's texts from a reader opened by OpenForInfo.
TFontInfo ReadFontInfo(TTrueTypeReader& reader);

// The full name of the font at path by a reader of its own, or
// "Not a TrueType font" when it has none or is no font.
std::string NameOfFile(std::string_view path);

// The PANOSE text and the italic angle text on their own.
std::string PanoseText(const std::uint8_t (&panose)[10]);
std::string ItalicAngleText(std::uint32_t italicAngle);

}  // namespace vez
