/*
 * Prints a heading and a list of labelled fields for each font, reading them through a TrueType
 * reader of its own. A font that cannot be opened gets one line instead and makes the overall
 * result false, but the fonts after it are still printed.
 */
#include "tools/vez-convert/font_info_print.h"

#include <iomanip>

#include "platform/kernel/code_page.h"
#include "truetype/font_info.h"

namespace vez::batch {
namespace {

constexpr int kLabelWidth = 17;

// Pads the label with its colon to kLabelWidth columns. "Family subclass:" takes 16 of the 17, so
// a longer label would touch its value.
void Field(std::ostream& out, const char* label, const std::string& text) {
  out << "  " << std::left << std::setw(kLabelWidth) << (std::string(label) + ":") << Win1251ToUtf8(text) << "\n";
}

void Flag(std::ostream& out, const char* label, bool on) { Field(out, label, on ? "yes" : "no"); }

bool PrintOne(const std::string& font, std::ostream& out) {
  out << font << "\n";
  TTrueTypeReader reader;
  if (!OpenForInfo(reader, font)) {
    out << "  " << kNotATrueTypeFont << "\n";
    return false;
  }
  const std::optional<std::string> fullName = FullNameOf(reader);
  const TFontInfo info = ReadFontInfo(reader);
  // A name that is absent and one that is empty both print as the blank field.
  Field(out, "Full name", fullName && !fullName->empty() ? *fullName : kBlankField);
  Field(out, "Style", info.Style);
  Field(out, "PostScript name", info.PostScriptName);
  Field(out, "Version", info.Version);
  Field(out, "Weight", info.Weight);
  Field(out, "Vendor", info.Vendor);
  Field(out, "PANOSE", info.Panose);
  Field(out, "Family class", info.FamilyClass);
  Field(out, "Family subclass", info.FamilySubclass);
  Field(out, "Box", info.XMin + " " + info.YMin + " " + info.XMax + " " + info.YMax);
  Field(out, "Units per em", info.UnitsPerEm);
  Field(out, "Italic angle", info.ItalicAngle);
  Flag(out, "Fixed pitch", info.FixedPitch);
  Flag(out, "Italic", info.Italic);
  Flag(out, "Bold", info.Bold);
  Flag(out, "Unicode map", info.HasUnicodeMap);
  return true;
}

}  // namespace

bool PrintFontInfo(const std::vector<std::string>& fonts, bool largeTables, std::ostream& out) {
  // Must be set before the first reader opens a font.
  SetLargeTables(largeTables);
  bool allFonts = true;
  // PrintOne stands first because && would skip it once allFonts is false.
  for (const std::string& font : fonts) allFonts = PrintOne(font, out) && allFonts;
  return allFonts;
}

}  // namespace vez::batch
