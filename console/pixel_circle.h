#pragma once
// Circles on the raster, in pixels, clipped to the raster.

#include <cstdint>

#include "console/raster.h"

namespace lobemap {

// The midpoint circle of `radius` pixels about (cx, cy): one octant stepped, mirrored into the
// other seven, aspect 1; radius 0 is the centre pixel alone.
void PlotCircle(Raster& raster, int cx, int cy, int radius, std::uint8_t color);

}  // namespace lobemap
