/*
 * Converts between Raster and PNG through libpng's simplified API, with tightly packed 24-bit RGB
 * as the form in between, so alpha is not stored. Saving encodes the whole picture in memory first
 * and opens the file after that has worked. Loading fills a local raster and hands it over at the
 * end, so a failed read leaves the caller's raster as it was.
 */
#include "platform/gdi/png_file.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace vez {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

std::vector<std::uint8_t> RgbRows(const Raster& raster) {
  // The cast comes first so that the product is worked out in size_t, not int.
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(raster.width()) * raster.height() * 3);
  std::size_t i = 0;
  for (int y = 0; y < raster.height(); ++y) {
    const std::uint32_t* row = raster.row(y);
    for (int x = 0; x < raster.width(); ++x) {
      // Pixels are 0xAARRGGBB: 0xFF102030 gives the bytes 10, 20, 30 in hexadecimal.
      rgb[i++] = static_cast<std::uint8_t>(row[x] >> 16);
      rgb[i++] = static_cast<std::uint8_t>(row[x] >> 8);
      rgb[i++] = static_cast<std::uint8_t>(row[x]);
    }
  }
  return rgb;
}

}  // namespace

bool EncodePng(const Raster& raster, std::vector<std::uint8_t>* out) {
  if (out == nullptr || raster.empty()) return false;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(raster.width());
  image.height = static_cast<png_uint_32>(raster.height());
  image.format = PNG_FORMAT_RGB;
  const std::vector<std::uint8_t> rgb = RgbRows(raster);
  png_alloc_size_t size = 0;
  // With no buffer this call just reports the size needed; the second call writes. A row stride of
  // 0 means rows without padding.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr)) return false;
  out->resize(size);
  const bool ok = png_image_write_to_memory(&image, out->data(), &size, 0, rgb.data(), 0, nullptr);
  out->resize(ok ? size : 0);
  png_image_free(&image);
  return ok;
}

bool SavePng(const Raster& raster, const std::string& path) {
  std::vector<std::uint8_t> bytes;
  if (!EncodePng(raster, &bytes)) return false;
  std::unique_ptr<std::FILE, FileCloser> f(std::fopen(path.c_str(), "wb"));
  if (!f) return false;
  return std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size();
}

bool LoadPng(const std::string& path, Raster* out) {
  if (out == nullptr) return false;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Set between the two read calls: it tells libpng what to convert to, and PNG_IMAGE_SIZE below
  // depends on it.
  image.format = PNG_FORMAT_RGB;
  constexpr png_uint_32 kMaxSide = 16384;
  // Checked before the buffer is made, which bounds it at 16384 * 16384 * 3 = 805306368 bytes.
  if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
    png_image_free(&image);
    return false;
  }
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  Raster r(static_cast<int>(image.width), static_cast<int>(image.height));
  std::size_t i = 0;
  for (int y = 0; y < r.height(); ++y) {
    for (int x = 0; x < r.width(); ++x, i += 3) {
      r.SetPixel(x, y, RGB(rgb[i], rgb[i + 1], rgb[i + 2]));
    }
  }
  *out = std::move(r);
  return true;
}

}  // namespace vez
