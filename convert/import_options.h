// The import options: five bytes, each 0 or 1, read from the settings file
// and replaceable by the host's options block (its first five bytes, in this
// order). The font object copies TranslateMac and PasteComposites when it is
// created; SkipEmpty is read when codes are assigned; Optimize and Autohint
// only travel back to the host.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vez {

struct TImportOptions {
  std::uint8_t SkipEmpty = 0;
  std::uint8_t PasteComposites = 0;
  std::uint8_t TranslateMac = 0;
  std::uint8_t Optimize = 0;
  std::uint8_t Autohint = 0;
};
static_assert(sizeof(TImportOptions) == 5);

constexpr std::size_t kImportOptionsSize = sizeof(TImportOptions);

extern TImportOptions ImportOptions;

}  // namespace vez
