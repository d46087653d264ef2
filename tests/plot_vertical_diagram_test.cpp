// The vertical diagram: antenna 1's vertical section as a polar trace, lent ant1_field.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "model/vertical_trace.h"
#include "plot/vertical_diagram.h"
#include "tests/support/plot_test_support.h"

namespace lobemap {
namespace {

using testing::CaseName;
using testing::GraphicsScreen;
using testing::Pixel;
using testing::StartUpState;

// A section whose samples differ: i degrees below the axis at -i dB, i degrees above at
// -2i dB. The entries between the samples hold 99 dB, which the trace must never read.
VerticalArray DistinctSection() {
  VerticalArray v;
  v.fill(99);
  for (int i = 0; i <= 21; ++i) {
    v[static_cast<std::size_t>(210 + 10 * i)] = static_cast<float>(-i);
    v[static_cast<std::size_t>(210 - 10 * i)] = static_cast<float>(-2 * i);
  }
  return v;
}

float FieldDb(float field) {
  return 10.0f * std::log10(field / 10.0f);
}

TEST(VerticalTraceField, SamplesAboveAndBelowTheAxisAndTheFloor) {
  const AzimuthArray trace = VerticalTraceField(DistinctSection(), 5);
  struct Case {
    int index;
    float db;  // the file's level: sample plus vert_ref 5
  };
  const Case cases[] = {
      {0, 5},     {1, 4},     {10, -5},   {20, -15}, {21, -16},  // below the axis
      {22, -85},  {180, -85}, {338, -85},                        // the floor, -90 + 5
      {339, -37}, {340, -35}, {350, -15}, {359, 3},  {360, 5},   // above, and the axis
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(FieldDb(trace[static_cast<std::size_t>(c.index)]), c.db, 1e-4f)
        << "index " << c.index;
  }
  EXPECT_EQ(trace[360], trace[0]);
  EXPECT_NEAR(trace[0], 31.62278f, 1e-4f);  // 10 x 10^0.5
}

TEST(VerticalTraceField, UnloadedSectionIsZeroDbOverTheFloor) {
  const AzimuthArray trace = VerticalTraceField(VerticalArray{}, 0);
  EXPECT_NEAR(trace[0], 10.0f, 1e-5f);
  EXPECT_NEAR(trace[21], 10.0f, 1e-5f);
  EXPECT_NEAR(trace[339], 10.0f, 1e-5f);
  EXPECT_NEAR(trace[100], 1e-8f, 1e-12f);  // -90 dB
}

struct TraceCase {
  const char* name;
  float split;
  float loud_one_degree_db;  // level of the sample 1 degree below the axis
  std::vector<Pixel> lit;
  std::vector<Pixel> dark;
};
// A case is named by its name alone: test names and failures stay readable and stable.
void PrintTo(const TraceCase& c, std::ostream* os) {
  *os << c.name;
}

class VerticalDiagramTrace : public ::testing::TestWithParam<TraceCase> {};

TEST_P(VerticalDiagramTrace, ArcAndSpokesToTheCentre) {
  const TraceCase& c = GetParam();
  GraphicsScreen screen;
  ProgramState s = StartUpState();
  s.settings.split_step = c.split;
  s.ant1.vert_field[220] = c.loud_one_degree_db;
  PlotVerticalDiagram(s, screen.console);
  screen.expect_trace(c.lit, c.dark);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VerticalDiagramTrace,
    ::testing::Values(
        // Nothing loaded: 0 dB from 20 degrees above to 20 below the axis, radius 86.9;
        // lines to the centre from there. 21 and 30 degrees are not on the trace.
        TraceCase{"Unloaded",
                  1,
                  0,
                  {{487, 230}, {482, 260}, {482, 200}, {400, 230}},
                  {{481, 261}, {481, 199}, {475, 273}, {313, 230}, {435, 230}}},
        // Split 4 lowers it by 6 dB: radius 86.9 x log10 2.5, about 34.6.
        TraceCase{"Split4", 4, 0, {{435, 230}, {400, 230}}, {{487, 230}, {482, 260}}},
        // A +10 dB sample at 1 degree is placed in ant1_field but odd degrees are not drawn.
        TraceCase{"OddDegreeNotDrawn", 1, 10, {{487, 230}}, {{574, 233}, {573, 233}}}),
    CaseName());

// The trace starts with a point of its own, not with a line from wherever drawing last ended.
TEST(VerticalDiagramTrace, StartsWithItsOwnPoint) {
  GraphicsScreen screen;
  screen.console.PlotPoint(0, 460);
  ProgramState s = StartUpState();
  PlotVerticalDiagram(s, screen.console);
  EXPECT_EQ(screen.pixel(487, 230), 15);
  for (int x = 241; x <= 246; ++x) {
    for (int y = 343; y <= 347; ++y) {
      ASSERT_EQ(screen.pixel(x, y), 0) << x << "," << y;  // half way from (0, 460)
    }
  }
}

TEST(VerticalDiagram, LendsAnt1FieldAndGivesItBack) {
  GraphicsScreen screen;
  ProgramState s = StartUpState();
  for (std::size_t i = 0; i <= 360; ++i) s.ant1.field[i] = 1.0f + 0.5f * static_cast<float>(i);
  s.ant1.vert_field = DistinctSection();
  const AzimuthArray before = s.ant1.field;
  PlotVerticalDiagram(s, screen.console);
  EXPECT_EQ(s.ant1.field, before);
  const std::vector<std::uint8_t> first = screen.console.screen().raster.pixels();
  PlotVerticalDiagram(s, screen.console);
  EXPECT_EQ(s.ant1.field, before);
  EXPECT_EQ(screen.console.screen().raster.pixels(), first);  // the same trace again
}

TEST(VerticalDiagram, ResultFieldHoldsTheEvenSamples) {
  GraphicsScreen screen;
  ProgramState s = StartUpState();
  s.ant1.vert_field = DistinctSection();
  s.ant1.vert_ref = 5;
  s.settings.split_step = 3;  // drawn lower, stored as it is
  s.result_field.fill(7);
  PlotVerticalDiagram(s, screen.console);
  struct Case {
    int index;
    float db;
  };
  // Axis, 10 and 20 below, 20 and 10 above, axis: the file's levels; -90 + 5 in between.
  const Case cases[] = {{0, 5},   {10, -5},  {20, -15},  {340, -35}, {350, -15},
                        {360, 5}, {22, -85}, {180, -85}, {338, -85}};
  for (const Case& c : cases) {
    EXPECT_NEAR(FieldDb(s.result_field[static_cast<std::size_t>(c.index)]), c.db, 1e-4f)
        << "index " << c.index;
  }
  for (int i = 30; i <= 330; i += 10) {
    EXPECT_NEAR(FieldDb(s.result_field[static_cast<std::size_t>(i)]), -85.0f, 1e-4f) << i;
  }
  for (std::size_t i = 1; i <= 359; i += 2) ASSERT_EQ(s.result_field[i], 7.0f) << i;
}

TEST(VerticalDiagram, LeavesLabelCursorAndScratchValues) {
  GraphicsScreen screen;
  ProgramState s = StartUpState();
  s.ant1.vert_field = DistinctSection();
  s.phasor2_re = 3;
  s.phasor2_im = 4;
  screen.console.MoveCursor(2, 70);
  screen.console.PrintText("HORIZONTAL");
  PlotVerticalDiagram(s, screen.console);
  EXPECT_EQ(screen.console.screen().text.row_cp437(2).substr(69, 10), "VERTICAL  ");
  EXPECT_EQ(s.az, 362.0f);
  EXPECT_EQ(s.phasor2_re, 0.0f);
  EXPECT_EQ(s.phasor2_im, 0.0f);
  EXPECT_EQ(s.field_mag, s.result_field[360]);
  EXPECT_NEAR(s.field_mag, 10.0f, 1e-5f);  // the axis sample, 0 dB
  EXPECT_EQ(screen.console.cursor_row(), 1);
  EXPECT_EQ(screen.console.cursor_col(), 1);
  EXPECT_EQ(screen.console.color(), 15);
}

}  // namespace
}  // namespace lobemap
