// The settings the filter reads at start from its settings file (krv.ini
// beside the executable; hostlib's SettingsFilePath).
#pragma once

#include <string>

#include "platform/kernel/win_types.h"

namespace vez {

constexpr const char* kImportSection = "TrueTypeImport";
constexpr const char* kPrefSection = "Pref";

// The keys of ImportOptions in section "TrueTypeImport".
inline constexpr const char* kSkipEmptyKey = "SkipEmpty";
inline constexpr const char* kPasteCompositesKey = "PasteComposites";
inline constexpr const char* kTranslateMacKey = "TranslateMac";
inline constexpr const char* kOptimizeKey = "Optimize";
inline constexpr const char* kAutohintKey = "Autohint";

// A section or key name: a text, or the number of a string of the
// program's string table that holds it.
struct ProfileName {
  ProfileName(const char* name) : text(name) {}  // NOLINT: names are written as texts
  explicit ProfileName(UINT string_id) : id(string_id) {}
  const char* text = nullptr;
  UINT id = 0;
};

// At most 9 characters of the value are read (the default's text is "Yes"
// or "No"); true when the first character is Y or y, or the second is n or
// N (so "on" is true); false otherwise, an empty value included.
bool ReadYesNo(ProfileName section, ProfileName key, bool default_value);

// The value of a key, at most max_chars characters, or the default.
std::string ReadSettingsText(ProfileName section, ProfileName key, const char* default_value,
                             std::size_t max_chars);

// Writes "yes" when value is 1, "no" otherwise, under the key in section
// "TrueTypeImport". A settings file that cannot be written loses the value
// silently (the result is only for tests).
bool WriteYesNo(int value, const char* key);

// ImportOptions from the settings: forced values at user level 1 (the file
// is not read), the five keys with their defaults otherwise.
void LoadOptions();

// The start-up reads: "directory" into FileDialogName, UserLevel,
// ImportOptions, and the reader's LargeTables switch.
void ReadStartupSettings();

}  // namespace vez
