// The array engine's vector unit: cut look-ups by row, each antenna over batches of directions
// with SLEEF's functions, and the diagrams made of them, held to the formulas worked direction
// by direction (Array::GainDb) that the printed figures have always come from.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "model/array_diagram.h"
#include "model/array_site.h"
#include "model/msi_format.h"
#include "support/file_bytes.h"

namespace lobemap {
namespace {

AntennaPattern Fixture(const std::string& name) {
  const std::string path = std::string(LOBEMAP_FIXTURES) + "/" + name;
  return PatternFromMsi(ParseMsi(lobemap::testing::ReadBytes(path), path));
}

// The look-up as it was written first, by binary search: the reference for the look-up by row.
double SearchedAt(const std::vector<CutSample>& s, double angle_deg) {
  if (s.empty()) return 0;
  double angle = std::fmod(angle_deg, 360.0);
  if (angle < 0) angle += 360.0;
  const auto next = std::lower_bound(s.begin(), s.end(), angle,
                                     [](const CutSample& x, double a) { return x.angle < a; });
  if (next != s.end() && next->angle == angle) return next->attenuation;
  CutSample after = next == s.end() ? s.front() : *next;
  CutSample before = next == s.begin() ? s.back() : *(next - 1);
  if (next == s.end()) after.angle += 360;
  if (next == s.begin()) before.angle -= 360;
  if (after.angle == before.angle) return before.attenuation;
  const double fraction = (angle - before.angle) / (after.angle - before.angle);
  return before.attenuation + fraction * (after.attenuation - before.attenuation);
}

std::vector<CutSample> Rows(double step, double from = 0) {
  std::vector<CutSample> rows;
  for (int i = 0; from + i * step < 360 - 1e-9; ++i) {
    // As a file's rows reach the engine: single-precision angles and figures.
    const double angle = static_cast<double>(static_cast<float>(from + i * step));
    rows.push_back({angle, static_cast<double>(static_cast<float>(20 * std::sin(angle / 7) + 20))});
  }
  return rows;
}

TEST(ArrayVector, CutLookUpByRowIsTheSearch) {
  const std::vector<std::vector<CutSample>> cuts = {
      Rows(0.1),                                         // a vendor file at 0.1 degrees
      Rows(1),                                           // ... and at 1
      Rows(5, 2.5),                                      // not starting at 0
      Fixture("msi/panel_fine.msi").vertical.samples(),  // 0.1 near the beam, 10 and more away
      {{0, 0}, {90, 12}, {180, 25}, {270, 12}},          // four rows
      {{45, 3}},                                         // one
      {{0, 1}, {10, 2}, {10, 5}, {20, 3}},               // a step: two rows at one angle
      {{-10, 4}, {0, 1}, {355, 2}, {360, 7}, {370, 9}},  // rows outside 0 to 360
      {},
  };
  std::vector<double> angles = {0.0, -0.0, 360, -360, 720, -1e-300, 359.99999999999994, 1e-300};
  for (double a = -725; a < 725; a += 0.0371) angles.push_back(a);
  for (const auto& cut : cuts) {
    for (const CutSample& s : cut) {
      for (double a : {s.angle, s.angle - 360, s.angle + 360}) {
        angles.push_back(a);
        angles.push_back(std::nextafter(a, -HUGE_VAL));
        angles.push_back(std::nextafter(a, HUGE_VAL));
      }
    }
  }
  for (std::size_t k = 0; k < cuts.size(); ++k) {
    const PatternCut cut(cuts[k]);
    for (double a : angles) {
      const double expected = SearchedAt(cut.samples(), a);
      ASSERT_EQ(cut.At(a), expected) << "cut " << k << " at " << a;
    }
  }
}

// N copies of a pattern round a mast, four to a level, as bench/array_outputs.sh builds them: a
// site whose quarters are alike, so that its diagrams have many near ties.
ArraySite Mast(const std::string& pattern, CombineMethod method, SumConvention sum) {
  ArraySite site;
  site.frequency_mhz = 470;
  site.method = method;
  site.sum = sum;
  const AntennaPattern p = Fixture(pattern);
  for (int n = 0; n < 16; ++n) {
    ArrayAntenna a;
    a.pattern = p;
    a.bearing = (n % 4) * 90;
    a.mechanical_tilt = 1.5;
    const double b = a.bearing * std::numbers::pi / 180;
    a.position = {std::round(4000 * std::sin(b)) / 1e4, std::round(4000 * std::cos(b)) / 1e4,
                  0.6 * (n / 4)};
    a.phase = 20 * (n / 4);
    site.antennas.push_back(a);
  }
  return site;
}

struct MastCase {
  const char* pattern;
  CombineMethod method;
  SumConvention sum;
};

// The sites whose maxima and nulls moved to another of their near-equal directions when the
// figures were taken from the vector unit as they came.
const MastCase kMasts[] = {
    {"msi/bom_omni.msi", CombineMethod::kWeighted, SumConvention::kClassic},
    {"msi/panel_fine.msi", CombineMethod::kSum, SumConvention::kPhysical},
    {"msi/panel_t6.msi", CombineMethod::kWeighted, SumConvention::kPhysical},
    {"msi/omni_zenith.msi", CombineMethod::kSum, SumConvention::kPhysical},
};

TEST(ArrayVector, BatchGainsAreWithinTheirBoundOfEachDirection) {
  std::mt19937_64 random(25);
  std::uniform_real_distribution<double> bearing(0, 360);
  std::uniform_real_distribution<double> elevation(-90, 90);
  for (const MastCase& c : kMasts) {
    const Array array(Mast(c.pattern, c.method, c.sum));
    std::vector<double> b(1000), e(1000), fast(1000), bound(1000);
    for (std::size_t i = 0; i < b.size(); ++i) {
      b[i] = bearing(random);
      e[i] = elevation(random);
    }
    array.GainsDb(b, e, fast, bound);
    std::size_t tight = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
      const double exact = array.GainDb(b[i], e[i]);
      if (std::isfinite(bound[i])) {
        EXPECT_LE(std::fabs(fast[i] - exact), bound[i])
            << c.pattern << " at " << b[i] << ", " << e[i];
      }
      tight += bound[i] < 1e-7;
      // Alone, or at another place in a batch, a direction gives the same figure.
      double one = 0;
      array.GainsDb({&b[i], 1}, {&e[i], 1}, {&one, 1});
      EXPECT_EQ(std::bit_cast<std::uint64_t>(one), std::bit_cast<std::uint64_t>(fast[i]));
    }
    // Away from the nulls the bound is far below what is printed, so that few levels are
    // worked out again for the two decimals.
    EXPECT_GT(tight, 950u) << c.pattern;
  }
}

std::string Printed(double level) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", level);
  return text;
}

TEST(ArrayVector, DiagramsPrintAsWorkedDirectionByDirection) {
  for (const MastCase& c : kMasts) {
    const Array array(Mast(c.pattern, c.method, c.sum));
    for (const double step : {1.0, 0.5}) {
      for (const double elevation : {0.0, -4.0, 10.0}) {
        Diagram exact;
        exact.step = step;
        for (double a = 0; a < 360 - 1e-9; a += step) {
          exact.angles.push_back(a);
          exact.levels.push_back(array.GainDb(a, elevation));
        }
        const DiagramFigures want = FiguresOf(exact);
        for (const unsigned threads : {1u, 8u}) {
          const Diagram d = HorizontalDiagram(array, elevation, step, threads);
          const DiagramFigures got = FiguresOf(d);
          const std::string where = std::string(c.pattern) + " step " + std::to_string(step) +
                                    " elevation " + std::to_string(elevation);
          ASSERT_EQ(d.levels.size(), exact.levels.size());
          for (std::size_t i = 0; i < d.levels.size(); ++i) {
            ASSERT_EQ(Printed(d.levels[i]), Printed(exact.levels[i])) << where << " bearing " << i;
          }
          EXPECT_EQ(got.max_level, want.max_level) << where;
          EXPECT_EQ(got.max_angle, want.max_angle) << where;
          EXPECT_EQ(got.null_level, want.null_level) << where;
          EXPECT_EQ(got.null_angle, want.null_angle) << where;
          EXPECT_EQ(got.beam_width, want.beam_width) << where;
          EXPECT_EQ(got.front_to_back, want.front_to_back) << where;
        }
      }
    }
  }
}

TEST(ArrayVector, GridIsTheSameOnAnyNumberOfThreads) {
  const Array array(Mast("msi/panel_t6.msi", CombineMethod::kWeighted, SumConvention::kPhysical));
  const Grid one = AzimuthElevationGrid(array, 5, 1);
  const Grid eight = AzimuthElevationGrid(array, 5, 8);
  ASSERT_EQ(one.elevations.size(), 37u);  // -90 to 90 in 5 degrees
  EXPECT_EQ(one.levels, eight.levels);
  for (std::size_t r = 0; r < one.elevations.size(); ++r) {
    for (std::size_t k = 0; k < one.bearings.size(); ++k) {
      ASSERT_EQ(Printed(one.levels[r][k]),
                Printed(array.GainDb(one.bearings[k], one.elevations[r])));
    }
  }
}

}  // namespace
}  // namespace lobemap
