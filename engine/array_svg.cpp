/*
 * Builds one polar diagram as a complete SVG document in a string. The elements are appended in
 * painting order: background, rings, radial lines, curve, the two markers and the caption, so
 * later ones lie over earlier ones. Levels turn into distances through one lambda and angles into
 * directions through Towards, which the radial lines, the curve and the markers share, so that a
 * marker falls on the curve. The plot must point to a diagram, as it is dereferenced at once.
 */
#include "engine/array_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/array_report.h"
#include "engine/svg_text.h"

namespace lobemap::engine {
namespace {

// The drawing strings below also spell this centre as 300 and the width as 600, so a change here
// must be made there too.
constexpr double kCentre = 300;
constexpr double kRadius = 240;
constexpr double kRingStepDb = 10;

std::string Fixed(double v, const char* format) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, format, v);
  return buffer;
}

std::string Text(double x, double y, const std::string& text, const char* anchor,
                 const std::string& fill = "#000") {
  return SvgText(x, y, text, anchor, " fill=\"" + fill + "\"");
}

// The screen direction of a diagram angle: x right, y down, as a unit step.
struct Point {
  double x;
  double y;
};
// SVG's y grows downwards, hence the minus for the compass: 0 gives (0, -1), up, and 90 gives (1,
// 0), right. In the other orientations 90 gives (0, 1), straight down.
Point Towards(PolarOrientation o, double angle_deg) {
  const double a = angle_deg * std::numbers::pi / 180;
  if (o == PolarOrientation::kCompass) return {std::sin(a), -std::cos(a)};
  return {std::cos(a), std::sin(a)};  // clockwise from the right
}

// The label written at a diagram angle.
std::string AngleLabel(PolarOrientation o, int angle) {
  // For the classic view the line drawn at 30, below the right, is labelled 330; the remainder
  // turns the 360 of angle 0 into 0.
  const int shown = o == PolarOrientation::kClassic ? (360 - angle) % 360 : angle;
  return std::to_string(shown) + kDegree;
}

}  // namespace

std::string ArrayPolarSvg(const PolarPlot& plot) {
  const Diagram& d = *plot.diagram;
  const DiagramFigures f = FiguresOf(d);
  // The outer ring is the maximum rounded up to a whole 10 dB: with a maximum of 7.3 and a range
  // of 40 it stands for 10 and the centre for -30.
  const double top = std::ceil(f.max_level / kRingStepDb) * kRingStepDb;
  const double bottom = top - plot.range_db;
  // With those figures a level of -10 lies at 240 * 20 / 40 = 120. A level below the centre's, or
  // an infinite one, is drawn at the centre instead of on the opposite side.
  auto radius = [&](double level) {
    if (!std::isfinite(level) || level < bottom) return 0.0;
    return kRadius * (level - bottom) / plot.range_db;
  };
  const double height = 2 * kCentre + 18.0 * static_cast<double>(plot.caption.size() + 1);
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 600 " + SvgNumber(height) +
         "\" width=\"600\" height=\"" + SvgNumber(height) +
         "\" font-family=\"sans-serif\" font-size=\"12\">\n";
  svg += "<rect width=\"600\" height=\"" + SvgNumber(height) + "\" fill=\"white\"/>\n";
  // Rings every 10 dB, each labelled with its level and the unit.
  for (double level = top; level > bottom - 1e-9; level -= kRingStepDb) {
    const double r = radius(level);
    svg += "<circle cx=\"300\" cy=\"300\" r=\"" + SvgNumber(r) +
           "\" fill=\"none\" stroke=\"#9a9a9a\" stroke-width=\"0.6\"/>\n";
    // A ring that falls on the centre has no radius and gets no label.
    if (r > 0) {
      svg += Text(kCentre + 3, kCentre - r - 3, Fixed(level, "%.0f ") + plot.unit, "start", "#555");
    }
  }
  // Radial lines and their labels every 30 degrees.
  for (int a = 0; a < 360; a += 30) {
    const Point p = Towards(plot.orientation, a);
    svg += "<line x1=\"300\" y1=\"300\" x2=\"" + SvgNumber(kCentre + kRadius * p.x) + "\" y2=\"" +
           SvgNumber(kCentre + kRadius * p.y) + "\" stroke=\"#5aa05a\" stroke-width=\"0.6\"/>\n";
    svg += Text(kCentre + (kRadius + 16) * p.x, kCentre + (kRadius + 16) * p.y + 4,
                AngleLabel(plot.orientation, a), "middle");
  }
  std::string path;
  for (std::size_t i = 0; i < d.levels.size(); ++i) {
    const Point p = Towards(plot.orientation, d.angles[i]);
    const double r = radius(d.levels[i]);
    path += (path.empty() ? "M" : " L") + SvgNumber(kCentre + r * p.x) + " " +
            SvgNumber(kCentre + r * p.y);
  }
  svg += "<path d=\"" + path + " Z\" fill=\"none\" stroke=\"#1040c0\" stroke-width=\"1.6\"/>\n";
  // The label is written towards the middle: left of a marker in the right half, right of it
  // otherwise, which keeps long text inside the picture.
  auto marker = [&](double angle, double level, const char* colour, const std::string& label) {
    const Point p = Towards(plot.orientation, angle);
    const double r = radius(level);
    const double x = kCentre + r * p.x;
    const double y = kCentre + r * p.y;
    return "<circle cx=\"" + SvgNumber(x) + "\" cy=\"" + SvgNumber(y) +
           "\" r=\"4\" fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"2\"/>\n" +
           Text(x + (x > kCentre ? -7 : 7), y - 6, label, x > kCentre ? "end" : "start", colour);
  };
  const std::string unit = " " + plot.unit + " at ";
  const int shown_max = plot.orientation == PolarOrientation::kClassic ? 360 : 0;
  // The marker labels follow the same rule as AngleLabel, but keep fractions: 30.5 is shown as
  // 329.5.
  auto shown = [&](double angle) { return shown_max ? std::fmod(360 - angle, 360) : angle; };
  svg += marker(f.max_angle, f.max_level, "#c00000",
                "max " + Level(f.max_level) + unit + Angle(shown(f.max_angle)) + kDegree);
  svg += marker(f.null_angle, f.null_level, "#007070",
                "null " + Level(f.null_level) + unit + Angle(shown(f.null_angle)) + kDegree);
  // The first caption line stands at 604 and the next ones 18 lower each, matching the height
  // worked out above: two lines give 654.
  double y = 2 * kCentre + 4;
  for (const std::string& line : plot.caption) {
    svg += Text(kCentre, y, line, "middle");
    y += 18;
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace lobemap::engine
