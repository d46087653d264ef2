/*
 * Builds a polar diagram as one SVG string. PolarSvg appends the background, rings, radial lines
 * and labels, then the curve, the two markers and the caption, so later parts are painted over
 * earlier ones. The curve and the markers both take their positions from CurvePoint, which keeps
 * the markers on the curve. `d.field` must point to an array, as it is read without a check.
 */
#include "tools/polar_svg.h"

#include <cmath>

#include "engine/svg_text.h"
#include "model/checked_math.h"
#include "model/number_format.h"
#include "model/phasor_sum.h"
#include "model/text_functions.h"
#include "plot/polar_trace.h"

namespace lobemap::tools {

using namespace lobemap::engine;
namespace {

constexpr double kCentreX = 400;
constexpr double kCentreY = 230;
constexpr double kRim = 226;  // the radial lines' outer end, pixels
// The radius gained for a tenfold field. The outermost ring, at 400, gets 86.9156 * log10(400),
// about 226, which is the radial lines' length.
constexpr double kRingPixelsPerDecade = 86.9156;

// The point of index i on the curve, at the radius the screen draws it.
TracePoint CurvePoint(const SvgDiagram& d, std::size_t i) {
  // The field is divided by the split step before its radius is taken; LevelText passes the same
  // step to LevelDb.
  const float v = Divide((*d.field)[i], d.split_step);
  return PolarTracePoint(static_cast<float>(i), PlotRadius(v));
}

// `index` is cut to a whole index and must lie inside the field. `dy` moves the label down when
// positive and up when negative.
std::string Marker(const SvgDiagram& d, float index, const char* colour, const std::string& label,
                   double dy) {
  const TracePoint p = CurvePoint(d, static_cast<std::size_t>(index));
  // The label on the side of the marker that faces the centre, so that it stays in the picture.
  const bool right = static_cast<double>(p.x) > kCentreX;
  return "<circle cx=\"" + SvgNumber(static_cast<double>(p.x)) + "\" cy=\"" +
         SvgNumber(static_cast<double>(p.y)) + "\" r=\"4\" fill=\"none\" stroke=\"" + colour +
         "\" stroke-width=\"2\"/>\n" +
         SvgText(static_cast<double>(p.x) + (right ? -7 : 7), static_cast<double>(p.y) + dy, label,
                 right ? "end" : "start", (std::string(" fill=\"") + colour + "\"").c_str());
}

std::string LevelText(float field, float split_step) {
  const std::optional<float> level = LevelDb(field, split_step);
  // A field for which LevelDb gives no level is still labelled.
  if (!level) return "-Inf dB";
  return Trim(FormatUsing("####.#", *level)) + " dB";
}

std::string AzimuthText(float index) {
  // Azimuth is 360 minus the index: index 90 reads 270 and index 0 reads 360. The two bytes are
  // the degree sign in UTF-8.
  return Trim(FormatFree(360.0f - index)) + "\xC2\xB0";
}

}  // namespace

std::string PolarSvg(const SvgDiagram& d) {
  const double caption_top = kCentreY + kRim + 40;
  // Each caption line takes 18 pixels. Two lines give 496 + 36 + 10 = 542, and the picture is 20
  // taller because the view box starts at y = -20.
  const double height = caption_top + 18.0 * static_cast<double>(d.caption.size()) + 10;
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"120 -20 560 " +
         SvgNumber(height + 20) + "\" width=\"560\" height=\"" + SvgNumber(height + 20) +
         "\" font-family=\"sans-serif\" font-size=\"12\">\n";
  svg += "<rect x=\"120\" y=\"-20\" width=\"560\" height=\"" + SvgNumber(height + 20) +
         "\" fill=\"white\"/>\n";

  // Rings at the field values 3.125, 6.25, ... 400, each 3 dB above the one before; the 10 dB
  // ring stands out, as on the screen.
  const char* scale[] = {"", "-2", "+1", "+4", "+7", "+10", "+13", ""};
  // Half the first ring's value, as the loop doubles it before use. Ring 5 is then at 100, with
  // radius 2 * 86.9156, about 173.8.
  double v = 1.5625;
  for (int ring = 0; ring < 8; ++ring) {
    v *= 2;
    const double r = kRingPixelsPerDecade * std::log10(v);
    const bool ten_db = ring == 5;
    svg += "<circle cx=\"400\" cy=\"230\" r=\"" + SvgNumber(r) + "\" fill=\"none\" stroke=\"" +
           (ten_db ? "#c8a000" : "#9a9a9a") + "\" stroke-width=\"" + (ten_db ? "1.2" : "0.6") +
           "\"/>\n";
    if (*scale[ring])
      svg += SvgText(kCentreX + r + 2, kCentreY - 3, scale[ring], "start", " fill=\"#555\"");
  }
  // Radial lines every 45 degrees.
  for (int a = 0; a < 360; a += 45) {
    const double rad = a * 0.017453292519943295;
    svg += "<line x1=\"400\" y1=\"230\" x2=\"" + SvgNumber(kCentreX + kRim * std::cos(rad)) +
           "\" y2=\"" + SvgNumber(kCentreY + kRim * std::sin(rad)) +
           "\" stroke=\"#5aa05a\" stroke-width=\"0.6\"/>\n";
  }
  // The direction labels run counter-clockwise, as the screen's frame labels them.
  svg += SvgText(kCentreX + kRim + 6, kCentreY + 4, "0\xC2\xB0", "start");
  svg += SvgText(kCentreX, kCentreY - kRim - 6, "90\xC2\xB0");
  svg += SvgText(kCentreX - kRim - 6, kCentreY + 4, "180\xC2\xB0", "end");
  svg += SvgText(kCentreX, kCentreY + kRim + 16, "270\xC2\xB0");
  svg += SvgText(kCentreX + kRim, kCentreY - kRim + 4, "dB", "end", " fill=\"#555\"");

  // The curve, closed through index 360.
  std::string points;
  // `step` must be above 0 or the loop would not advance. It should divide 360 for the last point
  // to fall on index 360: a step of 10 visits 0, 10, ... 360.
  for (std::size_t i = 0; i < d.field->size(); i += static_cast<std::size_t>(d.step)) {
    const TracePoint p = CurvePoint(d, i);
    points += (points.empty() ? "M" : " L") + SvgNumber(static_cast<double>(p.x)) + " " +
              SvgNumber(static_cast<double>(p.y));
  }
  svg += "<path d=\"" + points + " Z\" fill=\"none\" stroke=\"#1040c0\" stroke-width=\"1.6\"/>\n";

  // This label sits 6 pixels above its point and the null's 14 below, so they stay 20 pixels apart
  // vertically even where the points coincide.
  svg += Marker(d, d.extremes.max_az, "#c00000",
                "max " + LevelText(d.extremes.max_field, d.split_step) + " at " +
                    AzimuthText(d.extremes.max_az),
                -6);
  svg += Marker(d, d.extremes.min_az, "#007070",
                "null " + LevelText(d.extremes.min_field, d.split_step) + " at " +
                    AzimuthText(d.extremes.min_az),
                14);

  double y = caption_top;
  for (const std::string& line : d.caption) {
    svg += SvgText(kCentreX, y, line);
    // The same line height as in the picture's height above; the two must change together.
    y += 18;
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace lobemap::tools
