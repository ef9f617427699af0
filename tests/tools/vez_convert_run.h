// Runs the programs of the build (vez-convert, vez-dump) as a shell would,
// with standard output and error caught in files of a scratch directory.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/nativefile/native_test_files.h"
#include "tests/support/sample_font.h"

namespace vez::test {

struct ProgramRun {
  int status = -1;  // exit status; -1 when the program did not exit normally
  std::string out, err;
};

inline std::string ShellQuoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// env: variables set for the program, NAME and value.
inline ProgramRun RunProgram(const ScratchDir& dir, const std::string& program, const std::vector<std::string>& args,
                             const std::vector<std::pair<std::string, std::string>>& env = {}) {
  std::string command;
  for (const auto& [name, value] : env) command += name + "=" + ShellQuoted(value) + " ";
  command += ShellQuoted(std::string(VEZ_BIN_DIR) + "/" + program);
  for (const std::string& a : args) command += " " + ShellQuoted(a);
  command += " >" + ShellQuoted(dir.path(".stdout")) + " 2>" + ShellQuoted(dir.path(".stderr"));
  ProgramRun r;
  const int raw = std::system(command.c_str());
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  const auto text = [](const ByteVector& b) { return std::string(b.begin(), b.end()); };
  r.out = text(ReadWholeFile(dir.path(".stdout")));
  r.err = text(ReadWholeFile(dir.path(".stderr")));
  std::filesystem::remove(dir.path(".stdout"));
  std::filesystem::remove(dir.path(".stderr"));
  return r;
}

// The names in a directory, sorted.
inline std::vector<std::string> DirectoryNames(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& item : std::filesystem::directory_iterator(dir)) names.push_back(item.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A small font: `count` squares, glyph g (from 1) mapped to U+0040 + g.
inline FontBuilder SquareFont(std::size_t count) {
  SampleFontSpec recipe;
  for (std::size_t g = 0; g < count; ++g) {
    SampleGlyph glyph{.contours = {Square(static_cast<std::int16_t>(10 * g), 0, 100)}};
    if (g > 0) glyph.unicodes = {static_cast<std::uint16_t>(0x40 + g)};
    recipe.glyphs.push_back(glyph);
  }
  recipe.kernPairs = {{1, 2, -100}};
  return SampleFont(recipe);
}

// Five glyphs: squares 0 to 2, glyph 3 a composite of glyphs 1 and 2,
// glyph 4 empty; glyph g (from 1) mapped to U+0040 + g.
inline FontBuilder CompositeFont(std::vector<KernPairSpec> kernPairs = {}) {
  constexpr int kGlyphs = 5, kComposite = 3, kEmpty = 4;
  SampleFontSpec recipe;
  for (int g = 0; g < kGlyphs; ++g) {
    SampleGlyph glyph;
    if (g != kEmpty) glyph.contours = {Square(static_cast<std::int16_t>(10 * g), 0, 100)};
    if (g > 0) glyph.unicodes = {static_cast<std::uint16_t>(0x40 + g)};
    recipe.glyphs.push_back(glyph);
  }
  recipe.kernPairs = std::move(kernPairs);
  FontBuilder builder = SampleFont(recipe);
  std::vector<Bytes> glyphs;
  for (int g = 0; g < kGlyphs; ++g)
    glyphs.push_back(g == kEmpty ? Bytes{} : SimpleGlyph({Square(static_cast<std::int16_t>(10 * g), 0, 100)}));
  glyphs[kComposite] = CompositeGlyph({{.glyphIndex = 1}, {.glyphIndex = 2, .arg1 = 200}}, 10, 0, 320, 100);
  GlyfLoca gl = BuildGlyfLoca(glyphs);
  builder.Replace("glyf", gl.glyf);
  builder.Replace("loca", gl.loca);
  return builder;
}

inline void WriteFont(const std::string& path, const FontBuilder& font) { WriteWholeFile(path, font.Build()); }

}  // namespace vez::test
