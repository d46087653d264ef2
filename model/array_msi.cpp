#include "model/array_msi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "model/array_diagram.h"
#include "model/array_peak.h"
#include "model/figure_format.h"

namespace lobemap {
namespace {

constexpr double kDeepest = 100;  // dB, the attenuation written for anything deeper

float Attenuation(double gain, double level) {
  return static_cast<float>(std::min(kDeepest, gain - level));
}

// An angle to a tenth of a degree, never "-0.0".
double Tenth(double angle) {
  const double r = std::round(angle * 10) / 10;
  return r == 0 ? 0.0 : r;
}

}  // namespace

MsiPattern ArrayAsMsi(const Array& array, const std::string& name) {
  const ArrayPeak peak = FindArrayPeak(array);
  // The horizontal cut on the cone of the maximum, clockwise from the main direction, and the
  // vertical cut through its bearing (behind the nadir the bearing opposite). The levels are
  // the single-direction ones, as each is written to the file's precision.
  std::vector<double> horizontal(360);
  std::vector<double> vertical(360);
  for (std::size_t i = 0; i < 360; ++i) {
    horizontal[i] =
        array.GainDb(peak.direction.bearing + static_cast<double>(i), peak.direction.elevation);
    const Direction at = VerticalAngleDirection(peak.direction.bearing, static_cast<double>(i));
    vertical[i] = array.GainDb(at.bearing, at.elevation);
  }
  const double gain = std::max({peak.level, *std::max_element(horizontal.begin(), horizontal.end()),
                                *std::max_element(vertical.begin(), vertical.end())});
  MsiPattern msi;
  msi.name = name;
  msi.gain = static_cast<float>(gain);
  msi.gain_unit = array.unit();
  msi.gain_unit_given = true;
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "Main direction: bearing %.1f, elevation %.1f degrees",
                Tenth(peak.direction.bearing), Tenth(peak.direction.elevation));
  msi.comments.push_back(buffer);
  msi.frequency = PlainNumber(array.site().frequency_mhz);
  for (std::size_t i = 0; i < 360; ++i) {
    msi.horizontal.push_back({static_cast<float>(i), Attenuation(gain, horizontal[i])});
    msi.vertical.push_back({static_cast<float>(i), Attenuation(gain, vertical[i])});
  }
  return msi;
}

}  // namespace lobemap
