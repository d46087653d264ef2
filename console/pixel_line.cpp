#include "console/pixel_line.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

namespace lobemap {

namespace {

// Floor of a / b for b > 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

bool OnRaster(int x, int y) {
  return x >= 0 && y >= 0 && x < Raster::kWidth && y < Raster::kHeight;
}

// The steps i for which start + sign * i lies within 0 to size - 1, narrowed into [lo, hi].
void KeepStepsOnAxis(std::int64_t start, int sign, std::int64_t size, std::int64_t& lo,
                     std::int64_t& hi) {
  if (sign > 0) {
    lo = std::max(lo, -start);
    hi = std::min(hi, size - 1 - start);
  } else {
    lo = std::max(lo, start - (size - 1));
    hi = std::min(hi, start);
  }
}

// A solid line whose two ends lie on the raster, written straight into the pixel rows: the
// same pixels as the general loop of PlotLineSteps, without a bounds check, a style test or a
// change count for each pixel.
void PlotSolidLineOnRaster(Raster& raster, int x1, int y1, int x2, int y2, std::uint8_t color) {
  const int dx = std::abs(x2 - x1);
  const int dy = std::abs(y2 - y1);
  const std::ptrdiff_t step_x = x2 >= x1 ? 1 : -1;
  const std::ptrdiff_t step_y = y2 >= y1 ? Raster::kWidth : -Raster::kWidth;
  const bool x_major = dx >= dy;
  const int major = x_major ? dx : dy;
  const int minor = x_major ? dy : dx;
  const std::ptrdiff_t major_step = x_major ? step_x : step_y;
  const std::ptrdiff_t minor_step = x_major ? step_y : step_x;
  const int denominator = 2 * std::max(major, 1);
  int remainder = major;
  std::uint8_t* pixels = raster.mutable_pixels();
  std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y1) * Raster::kWidth + x1;
  for (int i = 0; i <= major; ++i) {
    pixels[at] = color;
    at += major_step;
    remainder += 2 * minor;
    if (remainder >= denominator) {
      remainder -= denominator;
      at += minor_step;
    }
  }
  raster.touch();
}

// One axis of a line's steps: where step 0 lies on it, the way the steps go and the raster's size.
struct StepAxis {
  std::int64_t start;
  int sign;
  std::int64_t size;
};

// Narrows the steps lo to hi of a line to those that can land on the raster; false when none
// can (a line along a row or column off the raster).
bool KeepStepsOnRaster(const StepAxis& along, const StepAxis& across, std::int64_t major,
                       std::int64_t minor, std::int64_t& lo, std::int64_t& hi) {
  KeepStepsOnAxis(along.start, along.sign, along.size, lo, hi);
  // The minor offset of step i lies within half a pixel of i * minor / major, so the steps
  // whose minor coordinate is on the raster lie inside these bounds, with a margin.
  std::int64_t offset_lo = 0;
  std::int64_t offset_hi = major;
  KeepStepsOnAxis(across.start, across.sign, across.size, offset_lo, offset_hi);
  if (minor == 0) return offset_lo <= 0;
  lo = std::max(lo, FloorDiv((offset_lo - 1) * major, minor));
  hi = std::min(hi, FloorDiv((offset_hi + 1) * major, minor) + 1);
  return true;
}

// A line as steps along its major axis (the one it goes further on), one pixel a step, and
// across the minor one: its axes, how far it goes on each, and whether x is the major axis.
struct LineSteps {
  StepAxis along;
  StepAxis across;
  std::int64_t major;
  std::int64_t minor;
  bool x_major;
};

inline LineSteps StepsOfLine(int x1, int y1, int x2, int y2) {
  const std::int64_t dx = std::abs(static_cast<std::int64_t>(x2) - x1);
  const std::int64_t dy = std::abs(static_cast<std::int64_t>(y2) - y1);
  const int sx = x2 >= x1 ? 1 : -1;
  const int sy = y2 >= y1 ? 1 : -1;
  const bool x_major = dx >= dy;
  const std::int64_t major = x_major ? dx : dy;
  const std::int64_t minor = x_major ? dy : dx;
  const std::int64_t major_start = x_major ? x1 : y1;
  const std::int64_t minor_start = x_major ? y1 : x1;
  const int major_sign = x_major ? sx : sy;
  const int minor_sign = x_major ? sy : sx;
  const std::int64_t major_size = x_major ? Raster::kWidth : Raster::kHeight;
  const std::int64_t minor_size = x_major ? Raster::kHeight : Raster::kWidth;
  return {{major_start, major_sign, major_size},
          {minor_start, minor_sign, minor_size},
          major,
          minor,
          x_major};
}

// The general line: only the steps that can land on the raster are visited; the style mask
// keeps its phase (bit 15 for step 0, bit 14 for step 1, and so on, repeating every 16 steps).
// Kept out of line, so that the solid lines on the raster, by far the most, are drawn without
// saving the registers this one needs.
[[gnu::noinline]] void PlotLineSteps(Raster& raster, int x1, int y1, int x2, int y2,
                                     std::uint8_t color, unsigned style) {
  const LineSteps steps = StepsOfLine(x1, y1, x2, y2);
  const std::int64_t major = steps.major;
  const std::int64_t minor = steps.minor;
  const std::int64_t major_start = steps.along.start;
  const std::int64_t minor_start = steps.across.start;
  const int major_sign = steps.along.sign;
  const int minor_sign = steps.across.sign;
  const bool x_major = steps.x_major;

  std::int64_t lo = 0;
  std::int64_t hi = major;
  // A line whose two ends lie on the raster lies on it all along; only other lines are cut.
  if (!OnRaster(x1, y1) || !OnRaster(x2, y2)) {
    if (!KeepStepsOnRaster(steps.along, steps.across, major, minor, lo, hi)) return;
  }

  // The minor offset of step i is floor((2 i minor + major) / (2 major)). It is worked out
  // once for the first step and then carried along: each step adds 2 minor to the remainder,
  // and as minor <= major the offset grows by at most one.
  const std::int64_t denominator = 2 * std::max<std::int64_t>(major, 1);
  std::int64_t offset = 0;  // step 0
  std::int64_t remainder = major;
  if (lo > 0) {
    offset = FloorDiv(2 * lo * minor + major, denominator);
    remainder = 2 * lo * minor + major - offset * denominator;
  }
  for (std::int64_t i = lo; i <= hi; ++i) {
    if (((style >> (15 - i % 16)) & 1u) != 0) {
      const std::int64_t a = major_start + major_sign * i;
      const std::int64_t b = minor_start + minor_sign * offset;
      const auto px = static_cast<int>(x_major ? a : b);
      const auto py = static_cast<int>(x_major ? b : a);
      raster.set(px, py, color);
    }
    remainder += 2 * minor;
    if (remainder >= denominator) {
      remainder -= denominator;
      ++offset;
    }
  }
}

}  // namespace

void PlotLine(Raster& raster, int x1, int y1, int x2, int y2, std::uint8_t color, unsigned style) {
  if (style == kSolid && OnRaster(x1, y1) && OnRaster(x2, y2)) {
    PlotSolidLineOnRaster(raster, x1, y1, x2, y2, color);
  } else {
    PlotLineSteps(raster, x1, y1, x2, y2, color, style);
  }
}

}  // namespace lobemap
