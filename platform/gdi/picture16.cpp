/*
 * Turns text pictures into rasters, or just checks that a text is one. Both entry points go
 * through PictureRows, so they accept the same texts. It validates the whole text before a pixel
 * is made, which lets the parser use digits as palette indexes unchecked and write its output
 * last. The rows are views into the caller's text and hold no copy of it.
 */
#include "platform/gdi/picture16.h"

#include <string>
#include <vector>

namespace vez {
namespace {

constexpr COLORREF kPalette[16] = {
    RGB(0, 0, 0),     RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
    RGB(0, 0, 128),   RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
    RGB(128, 128, 128), RGB(255, 0, 0), RGB(0, 255, 0),   RGB(255, 255, 0),
    RGB(0, 0, 255),   RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255),
};

constexpr std::size_t kMaxSide = 4096;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The carriage return counts as a blank, so rows ending in CR LF read the same as rows ending in
// LF.
std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

// The rows of a picture, trimmed, blank lines left out; false when they
// make no picture.
bool PictureRows(std::string_view text, std::vector<std::string_view>* rows) {
  std::size_t start = 0;
  // A text ending in a line break gives one more, empty row at start == size, which is dropped
  // below.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view row = Trim(text.substr(start, end - start));
    if (!row.empty()) rows->push_back(row);
    start = end + 1;
  }
  // The empty test comes first because front() needs a row.
  if (rows->empty() || rows->size() > kMaxSide || rows->front().size() > kMaxSide) return false;
  const std::size_t width = rows->front().size();
  for (std::string_view row : *rows) {
    if (row.size() != width) return false;
    for (char c : row) {
      if (HexDigit(c) < 0) return false;
    }
  }
  return true;
}

}  // namespace

// The mask keeps the index inside the table: 16 gives entry 0 and -1 gives entry 15.
COLORREF Palette16(int index) { return kPalette[index & 15]; }

bool IsPicture16(std::string_view text) {
  std::vector<std::string_view> rows;
  return PictureRows(text, &rows);
}

bool ParsePicture16(std::string_view text, Raster* out) {
  std::vector<std::string_view> rows;
  if (!PictureRows(text, &rows)) return false;
  const std::size_t width = rows[0].size();
  std::uint32_t pixels[16];
  for (int i = 0; i < 16; ++i) pixels[i] = Raster::ToPixel(kPalette[i]);
  Raster picture(static_cast<int>(width), static_cast<int>(rows.size()));
  for (std::size_t y = 0; y < rows.size(); ++y) {
    std::uint32_t* row = picture.row(static_cast<int>(y));
    for (std::size_t x = 0; x < width; ++x) row[x] = pixels[HexDigit(rows[y][x])];
  }
  *out = std::move(picture);
  return true;
}

}  // namespace vez
