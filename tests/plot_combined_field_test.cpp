// The horizontal array diagram: the phasor sum of the two antennas, its curve on the polar
// frame and the gain and null report.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "model/phasor_sum.h"
#include "model/program_error.h"
#include "plot/combined_field.h"
#include "plot/polar_frame.h"
#include "plot/polar_trace.h"
#include "tests/support/plot_test_support.h"

namespace lobemap {
namespace {

using testing::CaseName;
using testing::GraphicsScreen;
using testing::Pixel;
using testing::StartUpState;

CombinedField Compute(const ProgramState& s) {
  return ComputeCombinedField(s.ant1.field, s.ant2.field, s.settings.spacing_deg,
                              s.settings.phase2_deg, s.settings.freq_mhz);
}

// --- The array sum -------------------------------------------------------------------------

struct SumCase {
  const char* name;
  std::function<void(ProgramState&)> setup;
  std::vector<std::pair<int, float>> fields;  // {index, expected field_mag}
  float max_field, max_az, min_field, min_az;
};
// A case is named by its name alone: test names and failures stay readable and stable.
void PrintTo(const SumCase& c, std::ostream* os) {
  *os << c.name;
}

class CombinedFieldSum : public ::testing::TestWithParam<SumCase> {};

TEST_P(CombinedFieldSum, FieldsAndExtremes) {
  const SumCase& c = GetParam();
  ProgramState s = StartUpState();
  c.setup(s);
  const CombinedField r = Compute(s);
  for (const auto& [i, expected] : c.fields) {
    EXPECT_NEAR(r.result_field[static_cast<std::size_t>(i)], expected, 1e-4f * expected)
        << "index " << i;
  }
  EXPECT_NEAR(r.max_field, c.max_field, 1e-4f * c.max_field);
  EXPECT_EQ(r.max_az, c.max_az);
  EXPECT_NEAR(r.min_field, c.min_field, 1e-4f * c.min_field + 1e-3f);
  EXPECT_EQ(r.min_az, c.min_az);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CombinedFieldSum,
    ::testing::Values(
        // Start-up: the dummy load adds nothing, every degree is 100 and both extremes stay
        // at index 0 because equal later values do not replace them.
        SumCase{"StartUp",
                [](ProgramState&) {},
                {{0, 100}, {1, 100}, {90, 100}, {180, 100}, {359, 100}, {360, 100}},
                100,
                0,
                100,
                0},
        // Two equal antennas half a wave apart: 200 in line with the spacing, nulls at 90
        // and 270 where the spacing term is 180 degrees; the earlier null is kept.
        SumCase{"TwoEqualAntennas",
                [](ProgramState& s) { s.ant2.field.fill(100); },
                {{0, 200}, {180, 200}, {360, 200}},
                200,
                0,
                0,
                90},
        // Spacing 90: the phase is 90 sin(az), so at 30 degrees |1 + e^(j45)| x 100.
        SumCase{"QuarterWaveSpacing",
                [](ProgramState& s) {
                  s.ant2.field.fill(100);
                  s.settings.spacing_deg = 90;
                },
                {{0, 200}, {30, 184.7759f}, {90, 141.4214f}, {270, 141.4214f}},
                200,
                0,
                141.4214f,
                90},
        // The feed phase alone turns antenna 2 everywhere; its sign does not matter.
        SumCase{"FeedPhasePlus90",
                [](ProgramState& s) {
                  s.ant2.field.fill(100);
                  s.settings.spacing_deg = 0;
                  s.settings.phase2_deg = 90;
                },
                {{0, 141.4214f}, {123, 141.4214f}},
                141.4214f,
                0,
                141.4214f,
                0},
        SumCase{"FeedPhaseMinus90",
                [](ProgramState& s) {
                  s.ant2.field.fill(100);
                  s.settings.spacing_deg = 0;
                  s.settings.phase2_deg = -90;
                },
                {{0, 141.4214f}, {123, 141.4214f}},
                141.4214f,
                0,
                141.4214f,
                0},
        // 10000 or more everywhere: the null never goes below its start value 10000.
        SumCase{"Field10000",
                [](ProgramState& s) { s.ant1.field.fill(10000); },
                {{0, 10000}},
                10000,
                0,
                10000,
                0},
        SumCase{"Field20000",
                [](ProgramState& s) { s.ant1.field.fill(20000); },
                {{0, 20000}},
                20000,
                0,
                10000,
                0},
        // Index 360 is computed on its own terms and wins only when strictly larger.
        SumCase{"Index360Larger",
                [](ProgramState& s) { s.ant1.field[360] = 150; },
                {{0, 100}, {360, 150}},
                150,
                360,
                100,
                0},
        SumCase{"Index360Smaller",
                [](ProgramState& s) { s.ant1.field[360] = 50; },
                {{0, 100}, {360, 50}},
                100,
                0,
                50,
                360},
        // The frequency cancels out of the phase.
        SumCase{"OtherFrequency",
                [](ProgramState& s) {
                  s.ant2.field.fill(100);
                  s.settings.spacing_deg = 90;
                  s.settings.freq_mhz = 98.5f;
                },
                {{30, 184.7759f}, {90, 141.4214f}},
                200,
                0,
                141.4214f,
                90}),
    CaseName());

TEST(CombinedFieldSum, NullsAt90And270AreEqualAndDeep) {
  ProgramState s = StartUpState();
  s.ant2.field.fill(100);
  const CombinedField r = Compute(s);
  EXPECT_EQ(r.result_field[90], r.result_field[270]);
  EXPECT_LT(r.result_field[90], 1e-3f);
  EXPECT_LT(r.result_field[90], r.result_field[89]);
  EXPECT_LT(r.result_field[90], r.result_field[91]);
}

TEST(CombinedFieldSum, ScratchValuesAreThoseOfIndex360) {
  ProgramState s = StartUpState();
  s.settings.spacing_deg = 0;
  s.settings.phase2_deg = 90;
  s.ant2.field.fill(100);
  s.ant2.field[360] = 50;
  s.ant1.field[360] = 30;
  const CombinedField r = Compute(s);
  EXPECT_NEAR(r.phasor2_re, 0.0f, 1e-3f);
  EXPECT_NEAR(r.phasor2_im, 50.0f, 1e-4f);
  EXPECT_EQ(r.field_mag, r.result_field[360]);
  EXPECT_NEAR(r.field_mag, std::sqrt(30.0f * 30.0f + 50.0f * 50.0f), 1e-3f);
}

// The spacing term and the feed phase add: 90 sin(az) + 90 is 180 at index 90 and 0 at 270.
TEST(CombinedFieldSum, SpacingAndFeedPhaseAdd) {
  ProgramState s = StartUpState();
  s.ant2.field.fill(100);
  s.settings.spacing_deg = 90;
  s.settings.phase2_deg = 90;
  const CombinedField r = Compute(s);
  EXPECT_NEAR(r.result_field[0], 141.4214f, 1e-3f);
  EXPECT_LT(r.result_field[90], 1e-3f);
  EXPECT_NEAR(r.result_field[270], 200.0f, 1e-3f);
  EXPECT_EQ(r.min_az, 90.0f);
}

// The phase is taken as a magnitude, so a negative feed phase turns antenna 2 forward too.
TEST(CombinedFieldSum, NegativePhaseGivesPositiveQuadrature) {
  ProgramState s = StartUpState();
  s.ant2.field.fill(100);
  s.settings.spacing_deg = 0;
  s.settings.phase2_deg = -90;
  EXPECT_NEAR(Compute(s).phasor2_im, 100.0f, 1e-4f);
}

TEST(CombinedFieldSum, ZeroFrequencyIsDivisionByZero) {
  ProgramState s = StartUpState();
  s.settings.freq_mhz = 0;
  try {
    Compute(s);
    FAIL() << "no error";
  } catch (const ProgramError& e) {
    EXPECT_EQ(e.number(), kDivisionByZero);
  }
}

// --- Radius, point and level ---------------------------------------------------------------

TEST(PlotRadius, LogarithmicAboveOneLinearBelow) {
  struct Case {
    float v, radius;
  };
  const Case cases[] = {
      {100, 173.8f},    // the +10 dB ring
      {50, 147.64f},    // 100 at split 2
      {10, 86.9f},      // 0 dB
      {2.5f, 34.581f},  // 0 dB at split 4
      {1000, 260.7f},   // one decade beyond 100
      {1, 1},           // exactly 1 stays linear: radius 1, not 0
      {0.5f, 0.5f},    {0, 0},
  };
  for (const Case& c : cases) EXPECT_NEAR(PlotRadius(c.v), c.radius, 1e-3f) << "v " << c.v;
}

TEST(PolarTracePoint, AnglesRunClockwiseFromTheRight) {
  struct Case {
    float az, x, y;
  };
  const Case cases[] = {
      {0, 500, 230}, {90, 400, 330}, {180, 300, 230}, {270, 400, 130}, {45, 470.7107f, 300.7107f},
  };
  for (const Case& c : cases) {
    const TracePoint p = PolarTracePoint(c.az, 100);
    EXPECT_NEAR(p.x, c.x, 1e-3f) << "az " << c.az;
    EXPECT_NEAR(p.y, c.y, 1e-3f) << "az " << c.az;
  }
}

TEST(LevelDb, TenLog10OfFieldOverTenTimesSplit) {
  struct Case {
    float field, split;
    std::optional<float> db;
  };
  const Case cases[] = {
      {100, 1, 10.0f},
      {100, 2, 6.9897f},
      {100, 4, 3.9794f},
      {200, 1, 13.0103f},
      {10000, 1, 30.0f},
      {10, 1, 0.0f},
      {1, 1, -10.0f},
      {0, 1, std::nullopt},       // no level at all
      {1e-45f, 4, std::nullopt},  // the quotient is 0 in single precision
  };
  for (const Case& c : cases) {
    const std::optional<float> db = LevelDb(c.field, c.split);
    ASSERT_EQ(db.has_value(), c.db.has_value()) << "field " << c.field;
    if (db) {
      EXPECT_NEAR(*db, *c.db, 1e-4f) << "field " << c.field;
    }
  }
}

// --- The action on the screen --------------------------------------------------------------

struct CurveCase {
  const char* name;
  float ant1;
  float split;
  std::vector<Pixel> lit;   // colour 15
  std::vector<Pixel> dark;  // not touched
};
// A case is named by its name alone: test names and failures stay readable and stable.
void PrintTo(const CurveCase& c, std::ostream* os) {
  *os << c.name;
}

class CombinedFieldCurve : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CombinedFieldCurve, DrawnAtTheRadiusOfTheLevel) {
  const CurveCase& c = GetParam();
  GraphicsScreen screen;
  ProgramState s = StartUpState();
  s.ant1.field.fill(c.ant1);
  s.settings.split_step = c.split;
  PlotCombinedField(s, screen.console);
  screen.expect_trace(c.lit, c.dark);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CombinedFieldCurve,
    ::testing::Values(
        // Radius 173.8: index 0 right, 90 below, 180 left, 270 above the centre (400, 230).
        CurveCase{"StartUp",
                  100,
                  1,
                  {{574, 230}, {400, 404}, {226, 230}, {400, 56}, {523, 353}},
                  {{572, 230}, {400, 402}, {400, 230}, {548, 230}}},
        // Radius 147.6 with the power split in two.
        CurveCase{"Split2",
                  100,
                  2,
                  {{548, 230}, {400, 378}, {252, 230}, {400, 82}},
                  {{574, 230}, {400, 404}}},
        // A field of exactly 1 is drawn at radius 1: around the centre, never on it.
        CurveCase{
            "FieldOne", 1, 1, {{401, 230}, {400, 231}, {399, 230}, {400, 229}}, {{400, 230}}}),
    CaseName());

// The curve starts with a point of its own, not with a line from wherever drawing last ended.
TEST(CombinedFieldCurve, StartsWithItsOwnPoint) {
  GraphicsScreen screen;
  screen.console.PlotPoint(0, 0);
  ProgramState s = StartUpState();
  PlotCombinedField(s, screen.console);
  EXPECT_EQ(screen.pixel(287, 115), 0);  // half way from (0, 0) to index 0 at (574, 230)
  EXPECT_EQ(screen.pixel(574, 230), 15);
}

struct ReportCase {
  const char* name;
  std::function<void(ProgramState&)> setup;
  std::string rows[4];  // rows 6 to 9 from column 1
};
// A case is named by its name alone: test names and failures stay readable and stable.
void PrintTo(const ReportCase& c, std::ostream* os) {
  *os << c.name;
}

class CombinedFieldReport : public ::testing::TestWithParam<ReportCase> {};

TEST_P(CombinedFieldReport, RowsSixToNine) {
  const ReportCase& c = GetParam();
  GraphicsScreen screen;
  ProgramState s = StartUpState();
  c.setup(s);
  PlotCombinedField(s, screen.console);
  for (int r = 0; r < 4; ++r) EXPECT_EQ(screen.row(6 + r), c.rows[r]) << "row " << 6 + r;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CombinedFieldReport,
    ::testing::Values(ReportCase{"StartUp",
                                 [](ProgramState&) {},
                                 {" Max gain:  10.0dB", "       AZ: 360 \xF8", " Max null:  10.0dB",
                                  "       AZ: 360 \xF8"}},
                      ReportCase{"Split2",
                                 [](ProgramState& s) { s.settings.split_step = 2; },
                                 {" Max gain:   7.0dB", "       AZ: 360 \xF8", " Max null:   7.0dB",
                                  "       AZ: 360 \xF8"}},
                      ReportCase{"Field20000",
                                 [](ProgramState& s) { s.ant1.field.fill(20000); },
                                 {" Max gain:  33.0dB", "       AZ: 360 \xF8", " Max null:  30.0dB",
                                  "       AZ: 360 \xF8"}},
                      // The maximum at index 360 is the frame's azimuth 0.
                      ReportCase{"Index360Larger",
                                 [](ProgramState& s) { s.ant1.field[360] = 1000; },
                                 {" Max gain:  20.0dB", "       AZ: 0 \xF8", " Max null:  10.0dB",
                                  "       AZ: 360 \xF8"}},
                      // Index 37, where both fields are 0, has no level; the frame calls it 323.
                      ReportCase{"ZeroNull",
                                 [](ProgramState& s) {
                                   s.ant1.field[37] = 0;
                                   s.ant2.field[37] = 0;
                                 },
                                 {" Max gain:  10.0dB", "       AZ: 360 \xF8", " Max null:  -InfdB",
                                  "       AZ: 323 \xF8"}},
                      ReportCase{"AllZero",
                                 [](ProgramState& s) {
                                   s.ant1.field.fill(0);
                                   s.ant2.field.fill(0);
                                 },
                                 {" Max gain:  -InfdB", "       AZ: 360 \xF8", " Max null:  -InfdB",
                                  "       AZ: 360 \xF8"}}),
    CaseName());

// On the frame the report covers the power rows of the panel, and the start-up circle lies
// on the yellow +10 dB ring.
TEST(CombinedFieldReport, OverThePolarFrame) {
  GraphicsScreen screen;
  ProgramState s = StartUpState();
  DrawPolarFrame(s, screen.console);
  ASSERT_EQ(screen.row(6), " T1PWR: 100");
  ASSERT_EQ(screen.pixel(399, 56), 14);  // the ring above the centre
  screen.console.SetColor(15);
  PlotCombinedField(s, screen.console);
  EXPECT_EQ(screen.row(6), " Max gain:  10.0dB");
  EXPECT_EQ(screen.row(7), "       AZ: 360 \xF8");
  EXPECT_EQ(screen.row(8), " Max null:  10.0dB");
  EXPECT_EQ(screen.row(9), "       AZ: 360 \xF8");
  EXPECT_EQ(screen.pixel(399, 56), 15);
  EXPECT_EQ(screen.pixel(400, 404), 15);
}

TEST(CombinedFieldReport, TwoEqualAntennasNullAt270) {
  GraphicsScreen screen;
  ProgramState s = StartUpState();
  s.ant2.field.fill(100);
  PlotCombinedField(s, screen.console);
  EXPECT_EQ(screen.row(6), " Max gain:  13.0dB");  // 200: 10 log10(20)
  EXPECT_EQ(screen.row(7), "       AZ: 360 \xF8");
  EXPECT_EQ(screen.row(8).substr(0, 10), " Max null:");
  EXPECT_EQ(screen.row(9), "       AZ: 270 \xF8");
}

TEST(CombinedFieldReport, SecondPlotOverwritesInPlace) {
  GraphicsScreen screen;
  ProgramState s = StartUpState();
  s.ant1.field[37] = 50;
  PlotCombinedField(s, screen.console);
  ASSERT_EQ(screen.row(9), "       AZ: 323 \xF8");
  s.ant1.field[37] = 100;
  s.ant1.field[355] = 50;
  PlotCombinedField(s, screen.console);
  // The shorter number leaves the end of the old line standing.
  EXPECT_EQ(screen.row(9), "       AZ: 5 \xF8 \xF8");
}

TEST(CombinedFieldAction, LeavesResultAzimuthAndScratchValues) {
  GraphicsScreen screen;
  ProgramState s = StartUpState();
  s.settings.split_step = 2;
  s.settings.spacing_deg = 0;
  s.settings.phase2_deg = 90;
  s.ant2.field[360] = 50;
  PlotCombinedField(s, screen.console);
  const CombinedField expected = Compute(s);
  EXPECT_EQ(s.result_field, expected.result_field);  // not divided by the split
  EXPECT_EQ(s.result_field[0], 100.0f);
  EXPECT_EQ(s.az, 361.0f);
  EXPECT_EQ(s.phasor2_re, expected.phasor2_re);
  EXPECT_EQ(s.phasor2_im, expected.phasor2_im);
  EXPECT_NEAR(s.phasor2_im, 50.0f, 1e-4f);
  EXPECT_EQ(s.field_mag, s.result_field[360]);
}

TEST(CombinedFieldAction, ZeroFrequencyFailsBeforeDrawingOrStoring) {
  GraphicsScreen screen;
  ProgramState s = StartUpState();
  s.settings.freq_mhz = 0;
  s.result_field.fill(7);
  try {
    PlotCombinedField(s, screen.console);
    FAIL() << "no error";
  } catch (const ProgramError& e) {
    EXPECT_EQ(e.number(), kDivisionByZero);
  }
  for (float v : s.result_field) ASSERT_EQ(v, 7.0f);
  for (std::uint8_t p : screen.console.screen().raster.pixels()) ASSERT_EQ(p, 0);
  for (int r = 1; r <= 30; ++r) EXPECT_EQ(screen.row(r), "") << "row " << r;
}

}  // namespace
}  // namespace lobemap
