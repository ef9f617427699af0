/*
 * Reads yes/no and text values from the settings file and turns them into ImportOptions,
 * UserLevel, FileDialogName and the large-tables switch. ReadYesNo and ReadSettingsText take a new
 * snapshot of the file on each call, while the start-up read shares one among its lookups.
 * UserLevel chooses between forced options and those of the file, so it has to be set before
 * LoadOptions is called.
 */
#include "shell/settings.h"

#include <cstring>

#include "convert/import_options.h"
#include "platform/kernel/module.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/resources.h"
#include "hostlib/file_ops.h"
#include "shell/shell_state.h"
#include "truetype/truetype_reader.h"

namespace vez {
namespace {

constexpr int kYesNoChars = 9;
constexpr const char* kDirectoryKey = "directory";
constexpr const char* kDefaultPattern = "*.ttf";

// A name given by string number is loaded from the string table first.
std::string NameText(const ProfileName& name) {
  if (name.text) return name.text;
  return FindString(kProgramModule, name.id).value_or("");
}

// The test for an empty value keeps value[1] from being read past the terminator. "No" gives false
// because its second letter is o, while "on" passes by its n.
bool YesNoValue(const char* value) {
  return value[0] == 'Y' || value[0] == 'y' || (value[0] != '\0' && (value[1] == 'n' || value[1] == 'N'));
}

bool YesNoOf(const ProfileSnapshot& settings, ProfileName section, ProfileName key, bool default_value) {
  // The default goes through the same test as a value from the file: "Yes" comes back true, "No"
  // false.
  const std::string value = settings.Get(NameText(section), NameText(key), default_value ? "Yes" : "No", kYesNoChars);
  return YesNoValue(value.c_str());
}

// At user level 1 the options are fixed and the file is not read.
void SetUserLevelOptions() {
  // SkipEmpty is not touched here and keeps its present value.
  ImportOptions.PasteComposites = 0;
  ImportOptions.TranslateMac = 1;
  ImportOptions.Optimize = 1;
  ImportOptions.Autohint = 1;
}

// The five options from one reading of the settings file.
void LoadOptionsFrom(const ProfileSnapshot& settings) {
  ImportOptions.SkipEmpty = YesNoOf(settings, kImportSection, kSkipEmptyKey, true);
  ImportOptions.PasteComposites = YesNoOf(settings, kImportSection, kPasteCompositesKey, false);
  ImportOptions.TranslateMac = YesNoOf(settings, kImportSection, kTranslateMacKey, true);
  ImportOptions.Optimize = YesNoOf(settings, kImportSection, kOptimizeKey, true);
  ImportOptions.Autohint = YesNoOf(settings, kImportSection, kAutohintKey, true);
}

}  // namespace

bool ReadYesNo(ProfileName section, ProfileName key, bool default_value) {
  return YesNoOf(ProfileSnapshot(SettingsFilePath()), section, key, default_value);
}

std::string ReadSettingsText(ProfileName section, ProfileName key, const char* default_value,
                             std::size_t max_chars) {
  return ProfileSnapshot(SettingsFilePath())
      .Get(NameText(section), NameText(key), default_value ? default_value : "", max_chars);
}

bool WriteYesNo(int value, const char* key) {
  const std::string file = SettingsFilePath();
  return WritePrivateProfileString(kImportSection, key, value == 1 ? "yes" : "no", file.c_str());
}

void LoadOptions() {
  if (UserLevel) {
    SetUserLevelOptions();
  } else {
    LoadOptionsFrom(ProfileSnapshot(SettingsFilePath()));
  }
}

// Nothing writes the file between these reads: it is read once.
void ReadStartupSettings() {
  const ProfileSnapshot settings(SettingsFilePath());
  const std::string directory = settings.Get(kImportSection, kDirectoryKey, kDefaultPattern, kFileNameBufferSize - 1);
  // The copy below brings no terminator; with at most 79 characters in 80 bytes, the zeros set
  // here end the text.
  std::memset(FileDialogName, 0, sizeof FileDialogName);
  std::memcpy(FileDialogName, directory.data(), directory.size());
  // Must come before the branch, which picks the source of the options by it.
  UserLevel = YesNoOf(settings, kPrefSection, "UserLevel", false);
  if (UserLevel) {
    SetUserLevelOptions();
  } else {
    LoadOptionsFrom(settings);
  }
  SetLargeTables(YesNoOf(settings, kImportSection, "LargeTables", false));
}

}  // namespace vez
