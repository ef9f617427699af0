// Where the tools put the native files they make: a file the user names,
// or DIR/NAME.zod for each font when the user names a directory.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace vez::tools {

inline constexpr char kNativeExtension[] = ".zod";

// DIR/NAME.zod for a font's native file in a directory (NAME: the font's
// file name without .ttf).
inline std::string OutputInDirectory(const std::string& dir, const std::string& font) {
  std::filesystem::path name = std::filesystem::path(font).filename();
  if (name.extension() == ".ttf" || name.extension() == ".TTF") name.replace_extension();
  return (std::filesystem::path(dir) / (name.string() + kNativeExtension)).string();
}

// The font among fonts that output names, so that writing output would
// overwrite it; null when there is none.
inline const std::string* FontAt(const std::string& output, const std::vector<std::string>& fonts) {
  for (const std::string& font : fonts) {
    std::error_code error;
    if (std::filesystem::equivalent(font, output, error)) return &font;
  }
  return nullptr;
}

}  // namespace vez::tools
