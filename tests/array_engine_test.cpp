// The array engine on textbook arrays: closed-form array factors, the cardioid, a tilted panel
// and a narrow beam held at its file's resolution.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "model/array_diagram.h"
#include "model/array_gain3d.h"
#include "model/array_site.h"
#include "model/msi_format.h"
#include "support/fixture_pattern.h"

namespace lobemap {
namespace {

constexpr double kPi = std::numbers::pi;

AntennaPattern Fixture(const std::string& name) {
  return lobemap::testing::FixturePattern(name);
}

AntennaPattern Isotropic() {
  return Fixture("array/isotropic.msi");
}

// N isotropic elements on the east axis, `spacing_deg` electrical degrees apart, element n fed
// n x `progressive_deg` late, equal powers, in dBi; the pattern product, not normalised (the
// normalisation's tests are in array_power_test.cpp).
Array Line(int n, double spacing_deg, double progressive_deg) {
  ArraySite site;
  site.frequency_mhz = 300;  // a wavelength of 0.9993 m
  site.unit = GainUnit::kDbi;
  site.normalise = Normalisation::kNone;
  for (int i = 0; i < n; ++i) {
    ArrayAntenna a;
    a.pattern = Isotropic();
    a.position = {DegreesToMetres(spacing_deg * i, site.frequency_mhz), 0, 0};
    a.phase = progressive_deg * i;
    site.antennas.push_back(a);
  }
  return Array(site);
}

struct LineCase {
  int n;
  double spacing_deg;
  double progressive_deg;
};

// The closed form for equal amplitudes and a progressive phase: with psi = kd sin(bearing) -
// beta, the array factor is |sin(N psi / 2) / (N sin(psi / 2))| (e.g. Balanis, Antenna Theory,
// 6-10c), and the gain of N isotropic elements sharing the power is N AF^2.
// A cut looked up between its rows: straight lines in dB, round the circle, whatever angles the
// rows were given at. Hand values: rows 0 dB at 0, 10 dB at 90 and 10 dB at -90 (= 270), so
// 315 lies half way from 270 to 360 and 45 half way from 0 to 90.
TEST(ArrayEngineCut, RowsAtAnyAngleStandWhereTheyPoint) {
  const struct {
    std::vector<CutSample> rows;
    double angle;
    double expected;
  } cases[] = {
      {{{0, 0}, {90, 10}, {-90, 10}}, 315, 5},
      {{{0, 0}, {90, 10}, {-90, 10}}, -45, 5},
      {{{0, 0}, {90, 10}, {-90, 10}}, 45, 5},
      {{{0, 0}, {90, 10}, {270, 10}}, 315, 5},
      {{{360, 0}, {90, 10}, {270, 10}}, 0, 0},  // a row at 360 is the row at 0
      {{{350, 2}, {10, 4}}, 0, 3},              // between the last row and the first
      {{{45, 7}}, 200, 7},                      // one row: the same all round
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(PatternCut(c.rows).At(c.angle), c.expected, 1e-12)
        << "at " << c.angle << " of " << c.rows.size() << " rows";
  }
}

TEST(ArrayEngineTextbook, UniformLineFollowsTheArrayFactorAtEveryDegree) {
  const LineCase cases[] = {
      {2, 180, 0},   {3, 180, 0}, {4, 180, 0}, {8, 180, 0},  // broadside, half a wave apart
      {2, 90, 90},   {3, 90, 90}, {4, 90, 90}, {8, 90, 90},  // end-fire, a quarter wave apart
      {4, 120, -60}, {8, 45, 30},                            // a leaning beam
  };
  for (const LineCase& c : cases) {
    const Array array = Line(c.n, c.spacing_deg, c.progressive_deg);
    for (int b = 0; b < 360; ++b) {
      const double psi = (c.spacing_deg * std::sin(b * kPi / 180) - c.progressive_deg) * kPi / 180;
      const double half = std::sin(psi / 2);
      const double af =
          std::fabs(half) < 1e-12 ? 1.0 : std::fabs(std::sin(c.n * psi / 2) / (c.n * half));
      EXPECT_NEAR(array.GainRatio(b, 0), c.n * af * af, 1e-9)
          << "N " << c.n << " spacing " << c.spacing_deg << " phase " << c.progressive_deg
          << " bearing " << b;
    }
  }
}

// Two elements a quarter wave apart, the one in the east fed 90 degrees late: the cardioid,
// its maximum towards the lagging element (3.01 dBi, twice one element's power ratio), 3.01 dB
// less at right angles (10 log10 2) and nothing behind.
TEST(ArrayEngineTextbook, QuarterWavePairFedInQuadratureIsACardioid) {
  const Array array = Line(2, 90, 90);
  const DiagramFigures f = FiguresOf(HorizontalDiagram(array, 0, 1));
  EXPECT_EQ(f.max_angle, 90);
  EXPECT_NEAR(f.max_level, 3.0103, 1e-4);  // 10 log10 2
  EXPECT_NEAR(f.max_level - array.GainDb(0, 0), 3.0103, 1e-4);
  EXPECT_NEAR(f.max_level - array.GainDb(180, 0), 3.0103, 1e-4);
  EXPECT_EQ(f.null_angle, 270);
  EXPECT_LT(array.GainRatio(270, 0), 1e-20);  // exact cancellation behind
  // Its shape: |1 + e^(j psi)|^2 / 2 = 1 + cos psi with psi = 90 sin b - 90, that is
  // 1 + sin(90 sin b); 30 degrees off the null, 0.0221.
  EXPECT_NEAR(array.GainRatio(300, 0), 1 + std::sin(kPi / 2 * std::sin(300 * kPi / 180)), 1e-12);
}

// A mechanically tilted panel turns its whole pattern: at the horizon in front it shows its
// vertical cut t degrees above its axis (the cut's angle 360 - t), by both methods.
TEST(ArrayEngineTextbook, TiltedPanelShowsItsVerticalCutAboveTheAxisAtTheHorizon) {
  const AntennaPattern panel = Fixture("msi/panel_t6.msi");
  for (CombineMethod method : {CombineMethod::kSum, CombineMethod::kWeighted}) {
    for (double t : {2.0, 5.0, 10.0, -4.0}) {
      ArraySite site;
      site.frequency_mhz = 900;
      site.unit = GainUnit::kDbi;
      site.method = method;
      ArrayAntenna a;
      a.pattern = panel;
      a.bearing = 120;
      a.mechanical_tilt = t;
      site.antennas.push_back(a);
      const Array array(site);
      // panel_t6.msi: GAIN 17.1 dBi (read as a single), 0 dB at horizontal 0.
      const double expected = panel.gain - panel.vertical.At(360 - t);
      EXPECT_NEAR(array.GainDb(120, 0), expected, 1e-9) << "tilt " << t;
      // Tilted down by t, the cut's maximum (6 below its axis) lies 6 + t below the horizon.
      EXPECT_NEAR(array.GainDb(120, -(6 + t)), panel.gain, 1e-9) << "tilt " << t;
    }
  }
}

// A 14-degree beam in a file at 1 degree: 15 degrees off its axis the engine gives the file's
// own row, 7.2 - 13.78 = -6.58 dBd (beam14.msi: GAIN 7.2 dBd, 12 (15/14)^2 dB at row 15),
// where a 10-degree sampling of the same file would give 7.2 - (6.12 + 24.49) / 2 = -8.1 dBd.
TEST(ArrayEngineTextbook, NarrowBeamKeepsItsFilesResolution) {
  ArraySite site;
  site.frequency_mhz = 900;
  ArrayAntenna a;
  a.pattern = Fixture("array/beam14.msi");
  a.bearing = 200;
  site.antennas.push_back(a);
  const Array array(site);
  EXPECT_NEAR(array.GainDb(215, 0), -6.58, 0.1);
  EXPECT_NEAR(array.GainDb(185, 0), -6.58, 0.1);
  const DiagramFigures f = FiguresOf(HorizontalDiagram(array, 0, 0.1));
  EXPECT_NEAR(*f.beam_width, 14.0, 0.05);  // 3 dB at 7 degrees either side, by construction
  EXPECT_NEAR(f.max_level, 7.2, 1e-6);     // GAIN read as a single
}

// Shares are normalised, power_db is relative, the unit moves the level by 2.15 dB.
TEST(ArrayEngine, PowerSharesAndUnits) {
  ArraySite site;
  site.frequency_mhz = 100;
  site.normalise = Normalisation::kNone;  // the pattern product
  ArrayAntenna a;
  a.pattern = Isotropic();  // 0 dBi
  a.power = 3;
  site.antennas.push_back(a);
  a.power = 1;
  a.position = {1.5, 0, 0};
  site.antennas.push_back(a);
  const Array dbd(site);
  EXPECT_DOUBLE_EQ(dbd.shares()[0], 0.75);
  EXPECT_DOUBLE_EQ(dbd.shares()[1], 0.25);
  // Broadside both arrive in phase: (sqrt(0.75) + sqrt(0.25))^2 = 1.866, less 2.15 dB for dBd.
  EXPECT_NEAR(dbd.GainDb(0, 0), 10 * std::log10(1.8660254) - 2.15, 1e-6);
  site.unit = GainUnit::kDbi;
  EXPECT_NEAR(Array(site).GainDb(0, 0), 10 * std::log10(1.8660254), 1e-6);
}

TEST(ArrayEngine, RefusesSitesItCannotBuild) {
  ArraySite site;
  site.frequency_mhz = 100;
  EXPECT_THROW(Array{site}, ArraySiteError);  // no antenna
  ArrayAntenna a;
  a.pattern = Isotropic();
  site.antennas.assign(33, a);
  EXPECT_THROW(Array{site}, ArraySiteError);  // more than 32
  site.antennas.assign(2, a);
  site.frequency_mhz = 0;
  EXPECT_THROW(Array{site}, ArraySiteError);
  site.frequency_mhz = 100;
  site.antennas[1].power = 0;
  EXPECT_THROW(Array{site}, ArraySiteError);
  site.antennas[1].power = 1;
  site.antennas[1].phase = std::nan("");
  EXPECT_THROW(Array{site}, ArraySiteError);
  const Array ok(Line(2, 90, 0));
  EXPECT_THROW(HorizontalDiagram(ok, 0, 0.05), ArraySiteError);
  EXPECT_THROW(HorizontalDiagram(ok, 0, 0.7), ArraySiteError);  // 360 / 0.7 is not whole
}

// The two methods agree in front and part behind: the weighted one takes the vertical cut's
// back half there, the sum adds the front half to the horizontal cut's back.
TEST(ArrayEngine, MethodsInFrontAndBehind) {
  const AntennaPattern panel = Fixture("msi/panel_t6.msi");
  const LocalDirection front{0, 10};
  EXPECT_DOUBLE_EQ(LocalAttenuation(panel, front, CombineMethod::kSum), panel.vertical.At(10));
  EXPECT_DOUBLE_EQ(LocalAttenuation(panel, front, CombineMethod::kWeighted), panel.vertical.At(10));
  const LocalDirection back{180, 10};
  EXPECT_DOUBLE_EQ(LocalAttenuation(panel, back, CombineMethod::kWeighted), panel.vertical.At(170));
  EXPECT_DOUBLE_EQ(LocalAttenuation(panel, back, CombineMethod::kSum),
                   panel.horizontal.At(180) + panel.vertical.At(10));
  // Straight down every azimuth meets in one value with the weighted method.
  EXPECT_NEAR(LocalAttenuation(panel, {73, 90}, CombineMethod::kWeighted), panel.vertical.At(90),
              1e-9);
}

}  // namespace
}  // namespace lobemap
