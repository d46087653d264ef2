#pragma once
// Straight lines on the raster, in pixels, with a style mask and clipped to the raster.

#include <cstdint>

#include "console/raster.h"

namespace lobemap {

// Solid line style: every pixel drawn.
inline constexpr unsigned kSolid = 0xFFFF;

// Bresenham's line from (x1, y1) to (x2, y2), both end points included: step i of the major
// axis moves the other coordinate by round(i * minor / major), halves toward the end point.
// Step i is drawn where bit 15 - i % 16 of `style` is set. Pixels off the raster are left out.
void PlotLine(Raster& raster, int x1, int y1, int x2, int y2, std::uint8_t color,
              unsigned style = kSolid);

}  // namespace lobemap
