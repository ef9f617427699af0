// Profile (INI) files: settings read and written by section and key.
//
// - Section and key names compare without regard to case.
// - A file that is missing or cannot be read reads as empty: every key
//   gives its default.
// - Writing keeps every other section, key and comment of the file, and
//   replaces the file atomically (a new file in the same directory, then a
//   rename), so a crash mid-write leaves the old file whole. A file that
//   cannot be written is left as it was and the write reports false.
// - Texts are 8-bit texts and pass through unchanged.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/kernel/ini_document.h"
#include "platform/kernel/win_types.h"

namespace vez {

// Files above this size are not profiles: they read as empty and are
// never rewritten.
constexpr std::size_t kMaxProfileFile = 1u << 20;

// Copies the value (or, when it is missing, the default; null = "") into
// buffer, cut to bufferSize - 1 characters and zero-terminated; gives the
// number of characters copied. With a null key it copies the section's key
// names instead, each zero-terminated, with one more zero at the end.
int GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                            int bufferSize, const char* fileName);

// The value as a decimal number: its leading digits (0 when it has none),
// or the default when the key is missing.
UINT GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* fileName);

// Sets the key to value. A null value removes the key; a null key removes
// the whole section.
BOOL WritePrivateProfileString(const char* section, const char* key, const char* value, const char* fileName);

// The same for C++ callers: the value, or nothing when the key is missing.
std::optional<std::string> ReadProfileValue(std::string_view fileName, std::string_view section,
                                            std::string_view key);

// A profile file read once, for several values read together (the settings
// read at start): every value is the file's as it stood when it was read,
// as the same reads one by one would give while nothing writes the file.
class ProfileSnapshot {
 public:
  explicit ProfileSnapshot(std::string_view fileName);

  // What GetPrivateProfileString gives for the key into a buffer of
  // maxChars + 1 characters: the value, or the default, cut to maxChars.
  std::string Get(std::string_view section, std::string_view key, std::string_view defaultValue,
                  std::size_t maxChars) const;

 private:
  IniDocument document_;
};

}  // namespace vez
