// The array's main direction, against a fine grid search, and the .msi written about it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/array_msi.h"
#include "model/array_peak.h"
#include "model/array_site.h"
#include "model/msi_format.h"
#include "model/msi_writer.h"
#include "support/file_bytes.h"

namespace lobemap {
namespace {

AntennaPattern Isotropic() {
  const std::string path = std::string(LOBEMAP_FIXTURES) + "/array/isotropic.msi";
  return PatternFromMsi(ParseMsi(lobemap::testing::ReadBytes(path), path));
}

// Three isotropic elements: at the origin, 120 electrical degrees east fed 40 degrees late, and
// 90 degrees up fed 30 late. The fields add in phase where the path differences make up the
// feed phases: 120 cos(e) sin(b) = 40 and 90 sin(e) = 30 (up to their signs), so sin(e) = 1/3
// (e = 19.47 degrees) and cos(e) sin(b) = 1/3 (b = 20.70 or its mirror 159.30): a maximum off
// every whole degree, at 10 log10(3) = 4.77 dB over one element.
Array Triangle() {
  ArraySite site;
  site.frequency_mhz = 300;
  site.unit = GainUnit::kDbi;
  site.normalise = Normalisation::kNone;  // the closed form below is the pattern product's
  ArrayAntenna a;
  a.pattern = Isotropic();
  ArrayAntenna east = a;
  east.position = {DegreesToMetres(120, 300), 0, 0};
  east.phase = 40;
  ArrayAntenna up = a;
  up.position = {0, 0, DegreesToMetres(90, 300)};
  up.phase = 30;
  site.antennas = {a, east, up};
  return Array(site);
}

struct Best {
  double bearing = 0;
  double elevation = 0;
  double level = -HUGE_VAL;
};

Best GridSearch(const Array& array, double b0, double b1, double e0, double e1, double step) {
  Best best;
  for (double e = e0; e <= e1 + 1e-9; e += step) {
    for (double b = b0; b <= b1 + 1e-9; b += step) {
      const double level = array.GainDb(b, e);
      if (level > best.level) best = {b, e, level};
    }
  }
  return best;
}

TEST(ArrayPeak, FoundAsAFineGridFindsIt) {
  const Array array = Triangle();
  const ArrayPeak peak = FindArrayPeak(array);
  // Every half degree over the sphere, then every 0.01 degree around the best of those.
  const Best coarse = GridSearch(array, 0, 359.5, -90, 90, 0.5);
  const Best fine = GridSearch(array, coarse.bearing - 1, coarse.bearing + 1, coarse.elevation - 1,
                               coarse.elevation + 1, 0.01);
  EXPECT_GE(peak.level, fine.level - 1e-6);
  // The two mirror images of the maximum are equally high; either may be found.
  // The closed form above.
  constexpr double kRad = 3.14159265358979323846 / 180;
  EXPECT_NEAR(std::fabs(std::sin(peak.direction.elevation * kRad)), 1.0 / 3, 1e-6);
  EXPECT_NEAR(std::fabs(std::cos(peak.direction.elevation * kRad) *
                        std::sin(peak.direction.bearing * kRad)),
              1.0 / 3, 1e-6);
  EXPECT_NEAR(peak.level, 10 * std::log10(3.0), 1e-6);
}

// The .msi of the array: GAIN the maximum, the horizontal cut through it (row 0 at 0.00), the
// comment naming the direction; the vertical cut's rows, read back, are the array's levels.
TEST(ArrayPeak, MsiPassesThroughTheMaximum) {
  const Array array = Triangle();
  const ArrayPeak peak = FindArrayPeak(array);
  const std::string text = FormatMsi(ArrayAsMsi(array, "triangle"));
  const MsiPattern back = ParseMsi(text, "triangle.msi");
  EXPECT_NEAR(static_cast<double>(back.gain), peak.level, 0.005);
  EXPECT_EQ(back.horizontal[0].value, 0.0f);
  char direction[96];
  std::snprintf(direction, sizeof direction, "Main direction: bearing %.1f, elevation %.1f degrees",
                peak.direction.bearing, peak.direction.elevation);
  EXPECT_NE(text.find(direction), std::string::npos) << text.substr(0, 300);
  // The vertical row nearest the maximum's elevation, read back with the offset, is the array's
  // level there.
  const double below = std::round(-peak.direction.elevation);
  const auto row = static_cast<std::size_t>(std::fmod(below + 360, 360));
  EXPECT_NEAR(static_cast<double>(back.gain - back.vertical[row].value),
              array.GainDb(peak.direction.bearing, -below), 0.0101);
}

}  // namespace
}  // namespace lobemap
