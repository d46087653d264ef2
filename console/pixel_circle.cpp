#include "console/pixel_circle.h"

#include <cstddef>

namespace lobemap {

namespace {

// The midpoint steps of one octant, each mirrored into all eight: plot(x, y) for every point.
template <typename Plot>
void StepCircle(int cx, int cy, int radius, Plot plot) {
  int dx = radius;
  int dy = 0;
  int err = 1 - radius;
  while (dx >= dy) {
    plot(cx + dx, cy + dy);
    plot(cx - dx, cy + dy);
    plot(cx + dx, cy - dy);
    plot(cx - dx, cy - dy);
    plot(cx + dy, cy + dx);
    plot(cx - dy, cy + dx);
    plot(cx + dy, cy - dx);
    plot(cx - dy, cy - dx);
    ++dy;
    if (err < 0) {
      err += 2 * dy + 1;
    } else {
      --dx;
      err += 2 * (dy - dx) + 1;
    }
  }
}

}  // namespace

void PlotCircle(Raster& raster, int cx, int cy, int radius, std::uint8_t color) {
  if (cx + radius < 0 || cx - radius >= Raster::kWidth || cy + radius < 0 ||
      cy - radius >= Raster::kHeight) {
    return;
  }
  if (radius == 0) {
    raster.set(cx, cy, color);
    return;
  }
  if (cx - radius >= 0 && cx + radius < Raster::kWidth && cy - radius >= 0 &&
      cy + radius < Raster::kHeight) {
    // The whole circle lies on the raster, as the frame's rings do: its points go straight into
    // the pixel rows, without a bounds check or a change count for each.
    std::uint8_t* pixels = raster.mutable_pixels();
    StepCircle(cx, cy, radius, [pixels, color](int x, int y) {
      pixels[static_cast<std::ptrdiff_t>(y) * Raster::kWidth + x] = color;
    });
    raster.touch();
    return;
  }
  StepCircle(cx, cy, radius, [&raster, color](int x, int y) { raster.set(x, y, color); });
}

}  // namespace lobemap
