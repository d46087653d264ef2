#pragma once
// The world window: the rectangle of world coordinates that a drawing call maps onto the whole
// raster, and the rounding of a coordinate to a pixel.

#include <cmath>

#include "console/raster.h"
#include "model/checked_math.h"
#include "model/program_error.h"

namespace lobemap {

// A pixel coordinate further off the screen than this is taken as an overflow.
inline constexpr float kPixelLimit = 1e7f;

struct PixelPoint {
  int x, y;
};

// A coordinate already in pixels (still single precision) to the nearest pixel; beyond
// kPixelLimit, an infinity or a NaN is an overflow (error 6).
inline int ToPixel(float v) {
  if (!(std::fabs(v) <= kPixelLimit)) throw ProgramError(kOverflow);
  return RoundToInt(static_cast<double>(v));
}

// A world coordinate to pixels along one axis of the window: (v - low) * pixels / extent, in
// single precision in that order.
inline float WorldToPixels(float v, float low, float pixels, float extent) {
  float offset = v - low;
  float scaled = offset * pixels;
  return scaled / extent;
}

// The corners as given, with x1 < x2 and y1 < y2; (x1, y1) maps to the pixel (0, 0) and
// (x2, y2) to the last pixel of the raster.
struct WorldWindow {
  float x1, y1, x2, y2;

  int pixel_x(float x) const {
    return ToPixel(WorldToPixels(x, x1, static_cast<float>(Raster::kWidth - 1), x2 - x1));
  }
  int pixel_y(float y) const {
    return ToPixel(WorldToPixels(y, y1, static_cast<float>(Raster::kHeight - 1), y2 - y1));
  }
  // A length along x (a circle's radius) in pixels.
  int pixel_length(float r) const {
    return ToPixel(WorldToPixels(r, 0.0f, static_cast<float>(Raster::kWidth - 1), x2 - x1));
  }
};

// Orders the corners, and fails with error 5 (illegal function call) on a window of no width
// or height, or error 6 where the width or height overflows a single.
WorldWindow MakeWorldWindow(float x1, float y1, float x2, float y2);

}  // namespace lobemap
