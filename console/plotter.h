#pragma once
// Drawing on the raster in pixels, or in world coordinates while a world window is in force,
// remembering the last point referenced for the line that continues from it.

#include <cstdint>
#include <optional>

#include "console/pixel_line.h"
#include "console/raster.h"
#include "console/world_window.h"

namespace lobemap {

class Plotter {
 public:
  explicit Plotter(Raster& raster) : raster_(raster) {}
  // The same world window and last point, drawing onto `raster`.
  Plotter(const Plotter& other, Raster& raster)
      : raster_(raster),
        window_(other.window_),
        last_point_(other.last_point_),
        last_pixel_(other.last_pixel_) {}
  Plotter(const Plotter&) = delete;
  Plotter& operator=(const Plotter&) = delete;

  void Line(float x1, float y1, float x2, float y2, std::uint8_t color, unsigned style) {
    const PixelPoint from{pixel_x(x1), pixel_y(y1)};
    line_from(from, x2, y2, color, style);
  }
  // The line from the last point referenced: from its pixel as it was worked out when the
  // point was referenced, unless the world window has changed since.
  void LineTo(float x2, float y2, std::uint8_t color, unsigned style) {
    const PixelPoint from =
        last_pixel_ ? *last_pixel_ : PixelPoint{pixel_x(last_point_.x), pixel_y(last_point_.y)};
    line_from(from, x2, y2, color, style);
  }
  // The outline of the box with corners (x1, y1) and (x2, y2).
  void Box(float x1, float y1, float x2, float y2, std::uint8_t color);
  // A radius below 0 is error 5; in world coordinates the radius is measured along x.
  void Circle(float x, float y, float r, std::uint8_t color);
  void Point(float x, float y, std::uint8_t color);

  void SetWindow(const WorldWindow& window);
  // Back to pixel coordinates.
  void ResetWindow();

 private:
  struct WorldPoint {
    float x, y;
  };
  // World (or pixel) coordinates to a pixel.
  int pixel_x(float x) const { return window_ ? window_->pixel_x(x) : ToPixel(x); }
  int pixel_y(float y) const { return window_ ? window_->pixel_y(y) : ToPixel(y); }
  // Lines are drawn by the thousand (a trace is 360 of them), so these few steps are inline.
  void line_from(PixelPoint from, float x2, float y2, std::uint8_t color, unsigned style) {
    const PixelPoint to{pixel_x(x2), pixel_y(y2)};
    PlotLine(raster_, from.x, from.y, to.x, to.y, color, style);
    set_last_point({x2, y2}, to);
  }
  void set_last_point(WorldPoint world, PixelPoint pixel) {
    last_point_ = world;
    last_pixel_ = pixel;
  }

  Raster& raster_;
  std::optional<WorldWindow> window_;
  WorldPoint last_point_{0, 0};
  // The pixel of last_point_ under the world window in force when it was referenced; none
  // until a drawing call works it out, and again after the window changes.
  std::optional<PixelPoint> last_pixel_;
};

}  // namespace lobemap
