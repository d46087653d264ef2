#pragma once
// The raster as a PNG file: 640 x 480, eight bits per pixel, the sixteen-colour palette.
// The same raster always gives the same bytes.

#include <string>

#include "console/raster.h"

namespace lobemap {

// Raises the numbered file error when the file cannot be written.
void WritePng(const Raster& raster, const std::string& path);

}  // namespace lobemap
