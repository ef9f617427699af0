// Fonts for text drawing: a face found by fontconfig for each requested
// name, weight and slant, sized as the window system sizes fonts, with the
// glyphs rendered by FreeType once and kept.
//
// The program asks for the faces of its original platform ("System",
// "MS Sans Serif"); those are served by a sans-serif face this machine has
// (Liberation Sans, else DejaVu Sans). When no face can be found at all, text is measured with
// fixed fallback metrics and draws nothing, so layouts stay sane.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gdi/gdi_types.h"

namespace vez {

struct RenderedGlyph {
  int left = 0;     // from the pen position to the bitmap's left edge
  int top = 0;      // from the baseline up to the bitmap's top row
  int width = 0;
  int height = 0;
  int advance = 0;  // whole pixels
  std::vector<std::uint8_t> coverage;  // width x height, 0..255
};

class FontInstance {
 public:
  ~FontInstance();
  FontInstance(const FontInstance&) = delete;
  FontInstance& operator=(const FontInstance&) = delete;

  const TEXTMETRIC& metrics() const { return metrics_; }
  bool underline() const { return underline_; }
  // The file the face came from (empty when none was found).
  const std::string& file() const { return file_; }
  // Never nullptr; an empty glyph for characters the face lacks.
  const RenderedGlyph& Glyph(char32_t c) const;
  int Advance(char32_t c) const { return Glyph(c).advance; }

 private:
  friend class FontEngine;
  FontInstance() = default;
  void ComputeMetrics(int weight, bool italic);

  struct FaceHandle;  // FreeType face, kept opaque here
  FaceHandle* face_ = nullptr;
  std::string file_;
  bool synth_bold_ = false;
  bool synth_italic_ = false;
  bool underline_ = false;
  int em_pixels_ = 0;
  TEXTMETRIC metrics_;
  mutable std::unordered_map<char32_t, RenderedGlyph> glyphs_;
};

class FontEngine {
 public:
  static FontEngine& Get();
  ~FontEngine();

  // The instance for a logical font (kept for the life of the process).
  const FontInstance* Resolve(const LOGFONT& lf);

  // The family fontconfig is asked for when the program names face.
  static std::string FamilyFor(const char* face);

 private:
  FontEngine();
  struct Library;
  std::unique_ptr<Library> library_;
  std::unordered_map<std::string, std::unique_ptr<FontInstance>> instances_;
};

}  // namespace vez
