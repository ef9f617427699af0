// PNG pictures of rasters, for snapshots a person can look at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/raster.h"

namespace vez {

// Both give false (and write nothing useful) when encoding fails.
bool EncodePng(const Raster& raster, std::vector<std::uint8_t>* out);
bool SavePng(const Raster& raster, const std::string& path);
// Reads an 8-bit RGB or RGBA PNG (as SavePng writes them); false otherwise.
bool LoadPng(const std::string& path, Raster* out);

}  // namespace vez
