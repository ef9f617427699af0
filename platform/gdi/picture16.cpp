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

std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

}  // namespace

COLORREF Palette16(int index) { return kPalette[index & 15]; }

bool ParsePicture16(std::string_view text, Raster* out) {
  std::vector<std::string_view> rows;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view row = Trim(text.substr(start, end - start));
    if (!row.empty()) rows.push_back(row);
    start = end + 1;
  }
  if (rows.empty() || rows.size() > kMaxSide || rows[0].size() > kMaxSide) return false;
  const std::size_t width = rows[0].size();
  Raster picture(static_cast<int>(width), static_cast<int>(rows.size()));
  for (std::size_t y = 0; y < rows.size(); ++y) {
    if (rows[y].size() != width) return false;
    for (std::size_t x = 0; x < width; ++x) {
      const int d = HexDigit(rows[y][x]);
      if (d < 0) return false;
      picture.SetPixel(static_cast<int>(x), static_cast<int>(y), kPalette[d]);
    }
  }
  *out = std::move(picture);
  return true;
}

}  // namespace vez
