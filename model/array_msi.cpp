#include "model/array_msi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "model/array_diagram.h"
#include "model/figure_format.h"

namespace lobemap {
namespace {

constexpr double kDeepest = 100;  // dB, the attenuation written for anything deeper

float Attenuation(double gain, double level) {
  return static_cast<float>(std::min(kDeepest, gain - level));
}

}  // namespace

MsiPattern ArrayAsMsi(const Array& array, double elevation_deg, const std::string& name) {
  const DiagramFigures around = FiguresOf(HorizontalDiagram(array, elevation_deg, 1));
  const double bearing = around.max_angle;
  const Diagram vertical = VerticalDiagram(array, bearing, 1);
  const DiagramFigures down = FiguresOf(vertical);
  const Direction peak = VerticalAngleDirection(bearing, down.max_angle);
  // The horizontal cut on the cone of the maximum, clockwise from the main direction.
  std::vector<double> horizontal(360);
  for (std::size_t i = 0; i < 360; ++i) {
    horizontal[i] = array.GainDb(peak.bearing + static_cast<double>(i), peak.elevation);
  }
  const double gain =
      std::max(down.max_level, *std::max_element(horizontal.begin(), horizontal.end()));
  MsiPattern msi;
  msi.name = name;
  msi.gain = static_cast<float>(gain);
  msi.gain_unit = array.unit();
  msi.gain_unit_given = true;
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "Main direction: bearing %.0f, elevation %.0f degrees",
                std::fmod(peak.bearing, 360), peak.elevation);
  msi.comments.push_back(buffer);
  msi.frequency = PlainNumber(array.site().frequency_mhz);
  // The vertical cut through the main direction's bearing; behind the nadir it is the bearing
  // opposite, so it is taken from the main direction's own bearing when that is the opposite.
  // Its levels are the single-direction ones, as each is written to the file's precision.
  for (std::size_t i = 0; i < 360; ++i) {
    const Direction at = VerticalAngleDirection(peak.bearing, static_cast<double>(i));
    msi.horizontal.push_back({static_cast<float>(i), Attenuation(gain, horizontal[i])});
    msi.vertical.push_back(
        {static_cast<float>(i), Attenuation(gain, array.GainDb(at.bearing, at.elevation))});
  }
  return msi;
}

}  // namespace lobemap
