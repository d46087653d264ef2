#include "console/pixel_circle.h"

namespace lobemap {

void PlotCircle(Raster& raster, int cx, int cy, int radius, std::uint8_t color) {
  if (cx + radius < 0 || cx - radius >= Raster::kWidth || cy + radius < 0 ||
      cy - radius >= Raster::kHeight) {
    return;
  }
  if (radius == 0) {
    raster.set(cx, cy, color);
    return;
  }
  int dx = radius;
  int dy = 0;
  int err = 1 - radius;
  while (dx >= dy) {
    raster.set(cx + dx, cy + dy, color);
    raster.set(cx - dx, cy + dy, color);
    raster.set(cx + dx, cy - dy, color);
    raster.set(cx - dx, cy - dy, color);
    raster.set(cx + dy, cy + dx, color);
    raster.set(cx - dy, cy + dx, color);
    raster.set(cx + dy, cy - dx, color);
    raster.set(cx - dy, cy - dx, color);
    ++dy;
    if (err < 0) {
      err += 2 * dy + 1;
    } else {
      --dx;
      err += 2 * (dy - dx) + 1;
    }
  }
}

}  // namespace lobemap
