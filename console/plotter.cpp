/*
 * Converts world or pixel coordinates to raster pixels, draws there, and records the last point in
 * both forms so that LineTo can continue from it.
 */
#include "console/plotter.h"

#include "console/pixel_circle.h"

namespace lobemap {

void Plotter::Box(float x1, float y1, float x2, float y2, std::uint8_t color) {
  const int left = pixel_x(x1);
  const int top = pixel_y(y1);
  const int right = pixel_x(x2);
  const int bottom = pixel_y(y2);
  PlotLine(raster_, left, top, right, top, color);
  PlotLine(raster_, right, top, right, bottom, color);
  PlotLine(raster_, right, bottom, left, bottom, color);
  PlotLine(raster_, left, bottom, left, top, color);
  set_last_point({x2, y2}, {right, bottom});
}

void Plotter::Circle(float x, float y, float r, std::uint8_t color) {
  // Thrown before anything is drawn or recorded, so a rejected radius leaves the last point as it
  // was.
  if (r < 0) throw ProgramError(kIllegalFunctionCall);
  const int cx = pixel_x(x);
  const int cy = pixel_y(y);
  const int radius = window_ ? window_->pixel_length(r) : ToPixel(r);
  set_last_point({x, y}, {cx, cy});
  PlotCircle(raster_, cx, cy, radius, color);
}

void Plotter::Point(float x, float y, std::uint8_t color) {
  const int px = pixel_x(x);
  const int py = pixel_y(y);
  raster_.set(px, py, color);
  set_last_point({x, y}, {px, py});
}

void Plotter::SetWindow(const WorldWindow& window) {
  window_ = window;
  // last_point_ keeps its coordinates, so the next LineTo converts the same numbers under the new
  // window.
  last_pixel_.reset();
}

void Plotter::ResetWindow() {
  window_.reset();
  last_pixel_.reset();
}

}  // namespace lobemap
