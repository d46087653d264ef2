// The whole-degree tables and the trace points taken from them: every entry is, bit for bit,
// the value the angle worked out directly gives, and the curve of F2 drawn from points worked
// out ahead is the curve drawn index by index, failures included.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "model/checked_math.h"
#include "model/degree_tables.h"
#include "model/phasor_sum.h"
#include "plot/combined_field.h"
#include "plot/polar_trace.h"
#include "tests/support/plot_test_support.h"
#include "tests/support/program_error_number.h"

namespace lobemap {
namespace {

using testing::CaseName;
using testing::ErrorNumberOf;
using testing::GraphicsScreen;
using testing::StartUpState;

std::uint32_t Bits(float x) {
  return std::bit_cast<std::uint32_t>(x);
}

// The angles of index i in radians, as singles, the way the sum and the drawing take them.
float ArrayAngle(std::size_t i) {
  return ToSingle(static_cast<double>(static_cast<float>(i)) * kArrayRadians);
}
float DrawAngle(float az) {
  return ToSingle(static_cast<double>(az) * kDrawRadians);
}

// The trace point at drawing angle az worked out from the angle itself.
TracePoint DirectPoint(float az, float r) {
  const float b = DrawAngle(az);
  return {std::cos(b) * r + 400.0f, std::sin(b) * r + 230.0f};
}

TEST(DegreeTables, EveryEntryIsTheSingleTheAngleGives) {
  const DegreeTables& t = WholeDegreeTables();
  for (std::size_t i = 0; i < kWholeDegrees; ++i) {
    const float b = DrawAngle(static_cast<float>(i));
    EXPECT_EQ(Bits(t.array_sine[i]), Bits(std::sin(ArrayAngle(i)))) << "index " << i;
    EXPECT_EQ(Bits(t.draw_cosine[i]), Bits(std::cos(b))) << "index " << i;
    EXPECT_EQ(Bits(t.draw_sine[i]), Bits(std::sin(b))) << "index " << i;
  }
  // The quarter turns, as a check on the indexing itself.
  EXPECT_EQ(t.array_sine[0], 0.0f);
  EXPECT_EQ(t.array_sine[90], 1.0f);
  EXPECT_EQ(t.array_sine[270], -1.0f);
  EXPECT_EQ(t.draw_cosine[0], 1.0f);
  EXPECT_EQ(t.draw_cosine[180], -1.0f);
  EXPECT_EQ(t.draw_sine[90], 1.0f);
}

TEST(PolarTracePoint, EveryWholeDegreeIsThePointOfTheAngle) {
  for (std::size_t i = 0; i < kWholeDegrees; ++i) {
    const auto az = static_cast<float>(i);
    for (float r : {0.0f, 1.0f, 173.8f, 226.0f, 3350.0f}) {
      const TracePoint want = DirectPoint(az, r);
      const TracePoint got = PolarTracePoint(az, r);
      const TracePoint at = PolarTracePointAt(i, r);
      EXPECT_EQ(Bits(got.x), Bits(want.x)) << "az " << az << " r " << r;
      EXPECT_EQ(Bits(got.y), Bits(want.y)) << "az " << az << " r " << r;
      EXPECT_EQ(Bits(at.x), Bits(want.x)) << "index " << i << " r " << r;
      EXPECT_EQ(Bits(at.y), Bits(want.y)) << "index " << i << " r " << r;
    }
  }
}

// Angles that are not whole degrees from 0 to 360 have no table entry.
TEST(PolarTracePoint, OtherAnglesAreWorkedOutFromTheAngle) {
  for (float az : {0.5f, 1e-3f, 359.75f, 360.5f, 361.0f, -1.0f, -0.0f, -360.0f, 7.2e5f}) {
    const TracePoint want = DirectPoint(az, 100.0f);
    const TracePoint got = PolarTracePoint(az, 100.0f);
    EXPECT_EQ(Bits(got.x), Bits(want.x)) << "az " << az;
    EXPECT_EQ(Bits(got.y), Bits(want.y)) << "az " << az;
  }
}

TEST(PolarTracePoints, EachIndexAtTheRadiusOfItsQuotient) {
  AzimuthArray field{};
  for (std::size_t i = 0; i < field.size(); ++i) field[i] = 0.5f + 3.0f * static_cast<float>(i);
  const TracePoints points = PolarTracePoints(field, 3.0f, 300);
  for (std::size_t i = 0; i < kWholeDegrees; ++i) {
    const TracePoint want =
        i < 300 ? DirectPoint(static_cast<float>(i), PlotRadius(Divide(field[i], 3.0f)))
                : TracePoint{0, 0};
    EXPECT_EQ(Bits(points[i].x), Bits(want.x)) << "index " << i;
    EXPECT_EQ(Bits(points[i].y), Bits(want.y)) << "index " << i;
  }
  EXPECT_EQ(ErrorNumberOf([&] { PolarTracePoints(field, 0.0f); }), kDivisionByZero);
  field[7] = 3e38f;
  EXPECT_EQ(ErrorNumberOf([&] { PolarTracePoints(field, 0.5f); }), kOverflow);
  EXPECT_EQ(ErrorNumberOf([&] { PolarTracePoints(field, 0.5f, 7); }), 0);
}

// --- F2's curve against the curve drawn index by index -------------------------------------

// The curve the plain way: each index's point worked out from its angle and drawn on at once.
void DrawCurveIndexByIndex(ProgramState& s, Console& console) {
  const CombinedField sum = ComputeCombinedField(s.ant1.field, s.ant2.field, s.settings.spacing_deg,
                                                 s.settings.phase2_deg, s.settings.freq_mhz);
  for (s.az = 0; s.az <= 360.0f; s.az += 1.0f) {
    const float v = Divide(sum.result_field[static_cast<std::size_t>(s.az)], s.settings.split_step);
    const TracePoint p = DirectPoint(s.az, PlotRadius(v));
    if (s.az == 0.0f) console.PlotPoint(p.x, p.y);
    console.DrawLineTo(p.x, p.y, 15);
  }
}

// The report's cells, columns 2 to 20 of rows 6 to 9, which the reference does not print.
bool InReport(int x, int y) {
  return x >= 8 && x < 160 && y >= 80 && y < 144;
}

struct TraceCase {
  const char* name;
  std::function<void(ProgramState&)> setup;
  int error;     // what both raise, 0 for none
  float end_az;  // the azimuth both leave behind
};
// A case is named by its name alone: test names and failures stay readable and stable.
void PrintTo(const TraceCase& c, std::ostream* os) {
  *os << c.name;
}

class CombinedFieldTrace : public ::testing::TestWithParam<TraceCase> {};

TEST_P(CombinedFieldTrace, IsTheCurveDrawnIndexByIndex) {
  const TraceCase& c = GetParam();
  ProgramState f2_state = StartUpState();
  c.setup(f2_state);
  ProgramState reference_state = f2_state;
  GraphicsScreen f2;
  GraphicsScreen reference;
  EXPECT_EQ(ErrorNumberOf([&] { PlotCombinedField(f2_state, f2.console); }), c.error);
  EXPECT_EQ(ErrorNumberOf([&] { DrawCurveIndexByIndex(reference_state, reference.console); }),
            c.error);
  EXPECT_EQ(f2_state.az, c.end_az);
  EXPECT_EQ(reference_state.az, c.end_az);
  int differ = 0;
  int lit = 0;
  for (int y = 0; y < Raster::kHeight; ++y) {
    for (int x = 0; x < Raster::kWidth; ++x) {
      if (InReport(x, y)) continue;
      lit += f2.pixel(x, y) != 0;
      if (f2.pixel(x, y) != reference.pixel(x, y) && ++differ <= 5) {
        ADD_FAILURE() << "pixel " << x << "," << y << ": " << f2.pixel(x, y) << " not "
                      << reference.pixel(x, y);
      }
    }
  }
  EXPECT_EQ(differ, 0);
  EXPECT_EQ(lit > 0, c.error != kDivisionByZero) << lit << " pixels lit";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CombinedFieldTrace,
    ::testing::Values(
        TraceCase{"StartUp", [](ProgramState&) {}, 0, 361},
        TraceCase{"TwoAntennasAtSplit2",
                  [](ProgramState& s) {
                    s.ant2.field.fill(100);
                    s.settings.spacing_deg = 90;
                    s.settings.phase2_deg = 45;
                    s.settings.split_step = 2;
                  },
                  0, 361},
        TraceCase{"ShapedFieldsAtSplit3",
                  [](ProgramState& s) {
                    for (std::size_t i = 0; i < kWholeDegrees; ++i) {
                      const float a = static_cast<float>(i) * 0.0523599f;
                      s.ant1.field[i] = 120.0f + 90.0f * std::cos(a);
                      s.ant2.field[i] = 60.0f + 50.0f * std::sin(2.0f * a);
                    }
                    s.settings.spacing_deg = 230;
                    s.settings.phase2_deg = -60;
                    s.settings.freq_mhz = 1200;
                    s.settings.split_step = 3;
                  },
                  0, 361},
        // Radius 400 reaches beyond the screen: the lines are cut to the raster.
        TraceCase{"CurveBeyondTheScreen", [](ProgramState& s) { s.ant1.field.fill(4e4f); }, 0, 361},
        // Quotients of 1000 but for index 200's, which overflows: the lines up to index 199
        // are drawn, then 6.
        TraceCase{"QuotientOverflowsPartWayRound",
                  [](ProgramState& s) {
                    s.ant1.field.fill(1e-17f);
                    s.ant2.field.fill(0);
                    s.ant1.field[200] = 1e19f;
                    s.settings.split_step = 1e-20f;
                  },
                  kOverflow, 200},
        // A negative split step puts the point of index 50 far off the screen: 6 there.
        TraceCase{"PointFarOffTheScreen",
                  [](ProgramState& s) {
                    for (std::size_t i = 0; i < 50; ++i) s.ant1.field[i] = s.ant2.field[i] = 0;
                    s.settings.split_step = -1e-35f;
                  },
                  kOverflow, 50},
        TraceCase{"SplitStepZero", [](ProgramState& s) { s.settings.split_step = 0; },
                  kDivisionByZero, 0}),
    CaseName());

}  // namespace
}  // namespace lobemap
