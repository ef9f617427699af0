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

bool YesNoValue(const char* value) {
  return value[0] == 'Y' || value[0] == 'y' || (value[0] != '\0' && (value[1] == 'n' || value[1] == 'N'));
}

}  // namespace

bool ReadYesNo(ProfileName section, ProfileName key, bool default_value) {
  char value[kYesNoChars + 1] = {};
  std::string file = SettingsFilePath();
  GetPrivateProfileString(NameText(section).c_str(), NameText(key).c_str(),
                          default_value ? "Yes" : "No", value, sizeof value, file.c_str());
  return YesNoValue(value);
}

std::string ReadSettingsText(ProfileName section, ProfileName key, const char* default_value,
                             std::size_t max_chars) {
  std::string buffer(max_chars + 1, '\0');
  std::string file = SettingsFilePath();
  int n = GetPrivateProfileString(NameText(section).c_str(), NameText(key).c_str(), default_value,
                                  buffer.data(), static_cast<int>(buffer.size()), file.c_str());
  buffer.resize(static_cast<std::size_t>(n > 0 ? n : 0));
  return buffer;
}

bool WriteYesNo(int value, const char* key) {
  const std::string file = SettingsFilePath();
  return WritePrivateProfileString(kImportSection, key, value == 1 ? "yes" : "no", file.c_str());
}

void LoadOptions() {
  if (UserLevel) {
    ImportOptions.PasteComposites = 0;
    ImportOptions.TranslateMac = 1;
    ImportOptions.Optimize = 1;
    ImportOptions.Autohint = 1;
    return;
  }
  ImportOptions.SkipEmpty = ReadYesNo(kImportSection, kSkipEmptyKey, true);
  ImportOptions.PasteComposites = ReadYesNo(kImportSection, kPasteCompositesKey, false);
  ImportOptions.TranslateMac = ReadYesNo(kImportSection, kTranslateMacKey, true);
  ImportOptions.Optimize = ReadYesNo(kImportSection, kOptimizeKey, true);
  ImportOptions.Autohint = ReadYesNo(kImportSection, kAutohintKey, true);
}

void ReadStartupSettings() {
  std::string directory =
      ReadSettingsText(kImportSection, kDirectoryKey, kDefaultPattern, kFileNameBufferSize - 1);
  std::memset(FileDialogName, 0, sizeof FileDialogName);
  std::memcpy(FileDialogName, directory.data(), directory.size());
  UserLevel = ReadYesNo(kPrefSection, "UserLevel", false);
  LoadOptions();
  SetLargeTables(ReadYesNo(kImportSection, "LargeTables", false));
}

}  // namespace vez
