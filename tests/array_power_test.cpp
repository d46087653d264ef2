// Levels normalised to the radiated power: isotropic lines against the closed form of their
// sphere mean, an antenna alone unchanged, one shift at every direction, the grid's rule held
// against a finer grid, and the filing figures read off diagrams.

#include "model/array_power.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <ostream>
#include <string>

#include "model/array_diagram.h"
#include "model/array_site.h"
#include "model/msi_format.h"
#include "model/radiated_power.h"
#include "model/relative_field.h"
#include "model/vertical_figures.h"
#include "support/fixture_pattern.h"

namespace lobemap {
namespace {

constexpr double kPi = std::numbers::pi;

AntennaPattern Fixture(const std::string& name) {
  return lobemap::testing::FixturePattern(name);
}

// One panel_t6.msi (GAIN 17.1 dBi, its beam 6 degrees down) at 900 MHz, levels in dBi.
ArraySite OnePanel(double bearing, double tilt, double loss_db = 0) {
  ArraySite site;
  site.frequency_mhz = 900;
  site.unit = GainUnit::kDbi;
  ArrayAntenna a;
  a.pattern = Fixture("msi/panel_t6.msi");
  a.bearing = bearing;
  a.mechanical_tilt = tilt;
  a.loss_db = loss_db;
  site.antennas.push_back(a);
  return site;
}

double Db(double ratio) {
  return 10 * std::log10(ratio);
}

struct LineCase {
  int n;
  double spacing_deg;      // electrical degrees between neighbours, along the east axis
  double progressive_deg;  // element i fed i x this late
};

void PrintTo(const LineCase& c, std::ostream* os) {
  *os << c.n << " isotropic, " << c.spacing_deg << " deg apart, " << c.progressive_deg
      << " deg progressive";
}

ArraySite IsotropicLine(const LineCase& c, Normalisation normalise) {
  ArraySite site;
  site.frequency_mhz = 300;
  site.unit = GainUnit::kDbi;
  site.normalise = normalise;
  for (int i = 0; i < c.n; ++i) {
    ArrayAntenna a;
    a.pattern = Fixture("array/isotropic.msi");
    a.position = {DegreesToMetres(c.spacing_deg * i, site.frequency_mhz), 0, 0};
    a.phase = c.progressive_deg * i;
    site.antennas.push_back(a);
  }
  return site;
}

// The sphere mean of the pattern product of N equal isotropic sources sharing the power:
//   M = (1/N) sum_m sum_n sinc(k d_mn) cos(phi_m - phi_n),   sinc(x) = sin(x) / x,
// since the mean of exp(j k r.d) over the sphere is sinc(k |r|) (e.g. Balanis, Antenna
// Theory, the directivity of a uniform line, 6-10). The antennas alone radiate 1, so the
// power-normalised gain is PP / M, and its maximum the textbook directivity N / M in phase.
double ClosedFormMean(const LineCase& c) {
  double sum = 0;
  for (int m = 0; m < c.n; ++m) {
    for (int n = 0; n < c.n; ++n) {
      const double kd = std::abs(m - n) * c.spacing_deg * kPi / 180;
      const double sinc = kd == 0 ? 1 : std::sin(kd) / kd;
      sum += sinc * std::cos((m - n) * c.progressive_deg * kPi / 180);
    }
  }
  return sum / c.n;
}

class IsotropicLines : public ::testing::TestWithParam<LineCase> {};

// At every degree of the horizon the normalised level is the pattern product over the closed
// form's mean, to 0.001 dB (the integrand is band-limited, so the grid's rule makes it exact).
TEST_P(IsotropicLines, NormalisedGainIsThePatternProductOverTheClosedFormMean) {
  const LineCase c = GetParam();
  const Array power(IsotropicLine(c, Normalisation::kPower));
  const Array none(IsotropicLine(c, Normalisation::kNone));
  const double mean = ClosedFormMean(c);
  EXPECT_NEAR(Db(power.power().scale), -Db(mean), 0.001);
  EXPECT_NEAR(power.power().product_mean, mean, 1e-6 * mean);
  EXPECT_NEAR(power.power().own_mean, 1.0, 1e-9);  // isotropic: each antenna alone radiates 1
  for (int b = 0; b < 360; ++b) {
    const double pp = none.GainRatio(b, 0);
    EXPECT_NEAR(power.GainRatio(b, 0), pp / mean, 1e-4 * (pp / mean) + 1e-12) << "bearing " << b;
  }
}

INSTANTIATE_TEST_SUITE_P(ArrayPower, IsotropicLines,
                         ::testing::Values(LineCase{2, 90, 0}, LineCase{2, 180, 0},
                                           LineCase{2, 360, 0},  // in phase
                                           LineCase{2, 90, 90}, LineCase{2, 180, 180},
                                           LineCase{2, 360, 360},  // end-fire
                                           LineCase{4, 90, 90}, LineCase{8, 90, 90},
                                           LineCase{8, 90, 180}, LineCase{4, 180, 0},
                                           LineCase{2, 7290, 0}, LineCase{4, 1800, 45}));

// The figures the issue measured: two sources a quarter wave apart in phase, broadside, have
// D = 2 / (1 + sinc(pi / 2)) = 1.2220, 0.871 dBi (the pattern product said 3.01); eight a quarter
// wave apart with 180 degrees progressive reach 3.66 dBi (the pattern product said -7.40).
TEST(ArrayPower, QuarterWaveLinesHaveTheirTextbookGain) {
  const Array pair(IsotropicLine({2, 90, 0}, Normalisation::kPower));
  EXPECT_NEAR(pair.GainDb(0, 0), Db(2 / (1 + 2 / kPi)), 0.001);
  EXPECT_NEAR(pair.GainDb(0, 0), 0.871, 0.001);
  const Array eight(IsotropicLine({8, 90, 180}, Normalisation::kPower));
  const DiagramFigures f = FiguresOf(HorizontalDiagram(eight, 0, 0.1));
  EXPECT_NEAR(f.max_level, 3.66, 0.01);
}

// One antenna alone keeps its file's levels, whatever its bearing and tilt; and an array's
// levels move by one constant, the scale, in every direction.
TEST(ArrayPower, OneAntennaKeepsItsGainAndAnArrayShiftsByOneConstant) {
  ArraySite site = OnePanel(37, 3);
  ArrayAntenna a = site.antennas[0];
  ArraySite none = site;
  none.normalise = Normalisation::kNone;
  EXPECT_NEAR(Array(site).power().scale, 1.0, 1e-12);
  EXPECT_NEAR(Array(site).GainDb(37, -9), a.pattern.gain, 1e-9);  // its beam, 6 + 3 down

  // The README's quadrature pair: a quarter wave apart, the second fed 90 degrees late.
  a.bearing = 0;
  a.mechanical_tilt = 2;
  site.antennas = {a, a};
  site.antennas[1].position = {DegreesToMetres(90, 900), 0, 0};
  site.antennas[1].phase = 90;
  none.antennas = site.antennas;
  const Array power(site);
  const Array plain(none);
  const double shift = Db(power.power().scale);
  for (double e : {-60.0, -7.0, 0.0, 12.0, 80.0}) {
    for (int b = 0; b < 360; b += 5) {
      const double level = plain.GainDb(b, e);
      if (!std::isfinite(level)) continue;
      EXPECT_NEAR(power.GainDb(b, e) - level, shift, 1e-9) << "bearing " << b << " elevation " << e;
    }
  }
}

// The grid's rule against a grid of five times as many nodes each way, for panels at spacings
// from an eighth of a wave to four waves: within 0.01 dB.
TEST(ArrayPower, GridRuleHoldsTheScaleToAHundredthOfADecibel) {
  const AntennaPattern panel = Fixture("msi/panel_t6.msi");
  for (double spacing_deg : {45.0, 90.0, 180.0, 360.0, 720.0, 1440.0}) {
    for (double phase : {0.0, 90.0, 180.0}) {
      ArraySite site;
      site.frequency_mhz = 900;
      for (int i = 0; i < 3; ++i) {
        ArrayAntenna a;
        a.pattern = panel;
        a.bearing = 40.0 * i;
        a.mechanical_tilt = 2;
        a.position = {DegreesToMetres(spacing_deg * i, 900), 0, 0};
        a.phase = phase * i;
        site.antennas.push_back(a);
      }
      const Array array(site);
      const PowerBalance& rule = array.power();
      const SphereGrid fine = SphereGridFor(5 * static_cast<double>(rule.elevation_nodes) / 6);
      const PowerBalance check = BalanceOn(array, fine);
      EXPECT_GT(fine.elevation_nodes, 4 * rule.elevation_nodes);
      EXPECT_NEAR(Db(rule.scale), Db(check.scale), 0.01)
          << "spacing " << spacing_deg << " phase " << phase;
    }
  }
}

// Antennas far apart tend to the pattern product: two isotropic sources 20.25 waves apart
// differ from it by 10 log10(1 + sinc(2 pi 20.25)), 0.034 dB.
TEST(ArrayPower, FarApartTendsToThePatternProduct) {
  const Array far(IsotropicLine({2, 7290, 0}, Normalisation::kPower));
  EXPECT_NEAR(Db(far.power().scale), -Db(1 + 1 / (2 * kPi * 20.25)), 1e-3);
  EXPECT_LT(std::fabs(Db(far.power().scale)), 0.04);
}

// A site 2,778 waves wide (1e6 electrical degrees, 2.8 km at 300 MHz) gets the largest grid,
// not one of 17,500 nodes each way (gigabytes: a fuzz input ran out of memory), and its scale
// stays near 1, as the cross terms' mean is below 1 / (2 pi D).
TEST(ArrayPower, AVeryWideSiteGetsTheLargestGrid) {
  EXPECT_EQ(SphereGridFor(3000).elevation_nodes, kMaxElevationNodes);
  const Array wide(IsotropicLine({2, 1e6, 0}, Normalisation::kPower));
  EXPECT_EQ(wide.power().elevation_nodes, kMaxElevationNodes);
  EXPECT_LT(std::fabs(Db(wide.power().scale)), 0.05);
}

// ERP from a stated power and loss: 1 kW (30 dBW) less 1.5 dB of feeder, at 10 dBd,
// 38.5 dBW, 7.079 kW; EIRP alike in dBi; nothing without a transmitter or in a null.
TEST(ArrayPower, RadiatedPowerFromTransmitterLossAndLevel) {
  ArraySite site;
  site.unit = GainUnit::kDbd;
  EXPECT_FALSE(RadiatedPowerDbw(site, 10));
  site.transmitter_power_w = 1000;
  site.loss_db = 1.5;
  EXPECT_NEAR(*RadiatedPowerDbw(site, 10), 38.5, 1e-12);
  EXPECT_NEAR(DbwToKw(38.5), 7.0795, 1e-4);
  EXPECT_STREQ(RadiatedPowerName(site.unit), "ERP");
  site.unit = GainUnit::kDbi;
  EXPECT_STREQ(RadiatedPowerName(site.unit), "EIRP");
  EXPECT_FALSE(RadiatedPowerDbw(site, -std::numeric_limits<double>::infinity()));
}

// An antenna's own loss lowers its gain and what it radiates alone alike: the normalised
// level of one antenna with 3 dB loss is its file's gain less 3 dB.
TEST(ArrayPower, AntennaLossLowersItsLevel) {
  const ArraySite site = OnePanel(0, 0, 3);
  EXPECT_NEAR(Array(site).GainDb(0, -6), site.antennas[0].pattern.gain - 3, 1e-9);
}

// The cardioid of two isotropic sources a quarter wave apart in quadrature: E/Emax is
// |cos(45 (sin b - 1))| (its field |1 + e^(j psi)| / 2 over the maximum 1), so 0.707 at right
// angles, 0 behind; its RMS sqrt(mean(1 + sin(90 sin b)) / 2) over the circle is
// sqrt((1 + 0) / 2) = 0.7071 (the mean of sin(90 sin b) round the circle is 0); not within
// 10 dB all round, so no circularity.
TEST(ArrayPower, RelativeFieldOfACardioid) {
  const Array cardioid(IsotropicLine({2, 90, 90}, Normalisation::kPower));
  const Diagram d = HorizontalDiagram(cardioid, 0, 1);
  const std::vector<double> e = RelativeField(d);
  for (int b = 0; b < 360; b += 15) {
    const double want = std::fabs(std::cos(kPi / 4 * (std::sin(b * kPi / 180) - 1)));
    EXPECT_NEAR(e[static_cast<std::size_t>(b)], want, 1e-6) << "bearing " << b;
  }
  EXPECT_NEAR(RmsOf(e), std::sqrt(0.5), 1e-6);
  EXPECT_FALSE(Circularity(d));
  // Within 10 dB all round: max minus min.
  Diagram flat;
  flat.angles = {0, 90, 180, 270};
  flat.levels = {2, 1, -3.5, 0};
  EXPECT_DOUBLE_EQ(*Circularity(flat), 5.5);
}

// Front-to-back over a sector takes the worst level near the back: a diagram 20 dB behind
// with a lobe 12 dB down 20 degrees off the back.
TEST(ArrayPower, FrontToBackOverASector) {
  Diagram d;
  d.step = 10;
  for (int i = 0; i < 36; ++i) {
    d.angles.push_back(10.0 * i);
    d.levels.push_back(i == 0 ? 0 : -20);
  }
  d.levels[16] = -12;  // 160 degrees: 20 off the back
  EXPECT_DOUBLE_EQ(FiguresOf(d).front_to_back, 20);
  EXPECT_DOUBLE_EQ(FiguresOf(d, 30).front_to_back, 20);  // 15 either side misses it
  EXPECT_DOUBLE_EQ(FiguresOf(d, 40).front_to_back, 12);
  EXPECT_THROW(FiguresOf(d, 400), ArraySiteError);
}

// A vertical diagram with its beam between samples, a first null below it and a side lobe
// above: levels -(t - 3.3)^2 near the beam (peak 3.3 down; a parabola, so the interpolation is
// exact), a null of -30 dB at 12 down, a side lobe -17 dB at 10 up past a null at 5 up.
TEST(ArrayPower, VerticalFiguresOfABeam) {
  Diagram d;
  d.step = 1;
  for (int a = 0; a < 360; ++a) {
    const double t = a <= 180 ? a : a - 360.0;  // depression for the front half
    double level = -40;
    if (t >= -4 && t <= 10) level = -(t - 3.3) * (t - 3.3) * 0.5;
    if (t == 11) level = -25;
    if (t == 12) level = -30;
    if (t >= 13 && t <= 90) level = -28;
    if (t == -5) level = -35;
    if (t >= -12 && t <= -6) level = -17 - std::fabs(t + 10);
    d.angles.push_back(a);
    d.levels.push_back(level);
  }
  const VerticalBeamFigures v = VerticalFiguresOf(d);
  EXPECT_NEAR(v.beam_tilt, 3.3, 1e-9);
  EXPECT_DOUBLE_EQ(*v.null_angle, 12);
  EXPECT_NEAR(*v.null_depth_db, 30 + d.levels[3], 1e-12);
  EXPECT_NEAR(*v.null_fill_percent, 100 * std::pow(10.0, -*v.null_depth_db / 20), 1e-12);
  EXPECT_NEAR(*v.upper_side_lobe_db, 17 + d.levels[3], 1e-12);
  EXPECT_DOUBLE_EQ(*v.upper_side_lobe_angle, -10);
}

}  // namespace
}  // namespace lobemap
