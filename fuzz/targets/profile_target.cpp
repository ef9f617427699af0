// Profile (INI) files as the program uses them: its settings read from a
// file of arbitrary text, the key lists of its sections, then the write it
// makes after an import (the font's directory). The input is the file's
// text, then a zero byte, then the directory to write.
//
// A write keeps every other key of the section as it was, and a refused
// write leaves the file as it was.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/targets/fuzz_targets.h"
#include "fuzz/targets/scratch_dir.h"
#include "platform/kernel/ini_document.h"
#include "platform/kernel/profile.h"

namespace vez::fuzz {

namespace {

constexpr const char* kImportSection = "TrueTypeImport";
constexpr const char* kPrefSection = "Pref";
constexpr const char* kImportKeys[] = {"directory", "SkipEmpty", "PasteComposites", "TranslateMac", "Optimize",
                                       "Autohint"};
constexpr const char* kWrittenKey = "directory";
constexpr int kPathBuffer = 80;
constexpr int kTinyBuffer = 2;
constexpr int kKeyListBuffer = 64;

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteWhole(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::string TrimBlanks(std::string s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && blank(s.back())) s.pop_back();
  s.erase(s.begin(), std::find_if_not(s.begin(), s.end(), blank));
  return s;
}

// A key list: names, each zero-terminated, then one more zero, all within
// the buffer.
void CheckKeyList(const char* section, const std::string& path, int bufferSize) {
  std::vector<char> buffer(static_cast<std::size_t>(bufferSize), '\x7F');
  const int used = GetPrivateProfileString(section, nullptr, "", buffer.data(), bufferSize, path.c_str());
  FuzzCheck(used >= 0 && used < bufferSize, "a key list fits its buffer");
  FuzzCheck(buffer[static_cast<std::size_t>(used)] == '\0', "a key list ends with a zero");
  FuzzCheck(used == 0 || buffer[static_cast<std::size_t>(used) - 1] == '\0', "each key name ends with a zero");
}

void ReadSettings(const std::string& path) {
  char value[kPathBuffer];
  char tiny[kTinyBuffer];
  for (const char* key : kImportKeys) {
    const int n = GetPrivateProfileString(kImportSection, key, "no", value, kPathBuffer, path.c_str());
    FuzzCheck(n >= 0 && n < kPathBuffer && std::strlen(value) <= static_cast<std::size_t>(n),
              "a value fits its buffer");
    GetPrivateProfileString(kImportSection, key, "no", tiny, kTinyBuffer, path.c_str());
    FuzzCheck(std::strlen(tiny) < kTinyBuffer, "a value fits a tiny buffer");
  }
  GetPrivateProfileInt(kPrefSection, "UserLevel", 1, path.c_str());
  for (const char* section : {kImportSection, kPrefSection}) {
    CheckKeyList(section, path, kKeyListBuffer);
    CheckKeyList(section, path, kTinyBuffer);
  }
}

// The write of the import's directory, checked against the document read
// before it.
void WriteDirectory(const std::string& path, const std::string& text, const std::string& directory) {
  const IniDocument before(text);
  const bool written = WritePrivateProfileString(kImportSection, kWrittenKey, directory.c_str(), path.c_str()) != 0;
  if (!written) {
    FuzzCheck(ReadWhole(path) == text, "a refused write leaves the file as it was");
    return;
  }
  const IniDocument after(ReadWhole(path));
  FuzzCheck(after.Get(kImportSection, kWrittenKey) == TrimBlanks(directory), "the written value reads back");
  std::vector<std::string> keys = before.Keys(kImportSection);
  const bool hadKey = before.Get(kImportSection, kWrittenKey).has_value();
  if (!hadKey) keys.push_back(kWrittenKey);
  FuzzCheck(after.Keys(kImportSection) == keys, "a write keeps the section's keys in their order");
  for (const std::string& key : before.Keys(kImportSection)) {
    if (SameNameIgnoringCase(key, kWrittenKey)) continue;
    FuzzCheck(after.Get(kImportSection, key) == before.Get(kImportSection, key), "a write keeps the other values");
  }
  FuzzCheck(after.Keys(kPrefSection) == before.Keys(kPrefSection), "a write keeps the other sections");
  FuzzCheck(after.Get(kPrefSection, "UserLevel") == before.Get(kPrefSection, "UserLevel"),
            "a write keeps the other sections' values");
}

}  // namespace

void FuzzProfile(FuzzInput data) {
  const auto* bytes = reinterpret_cast<const char*>(data.data());
  const auto* zero = std::find(bytes, bytes + data.size(), '\0');
  const std::string text(bytes, zero);
  const std::string rest = zero == bytes + data.size() ? std::string("/usr/share/fonts")
                                                       : std::string(zero + 1, bytes + data.size());
  const std::string directory(rest.c_str());  // as a zero-terminated text

  const std::string path = ScratchPath("krv.ini");
  WriteWhole(path, text);
  ReadSettings(path);
  WriteDirectory(path, text, directory);
}

}  // namespace vez::fuzz
