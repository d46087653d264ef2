// The coverage graph: antenna 1's vertical level against distance from the site, one curve per
// tilt typed at its prompt.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "model/coverage_curve.h"
#include "plot/combined_field.h"
#include "plot/coverage_graph.h"
#include "tests/support/plot_test_support.h"

namespace lobemap {
namespace {

using testing::CaseName;
using testing::GraphicsScreen;
using testing::StartUpState;

// The pixel of a world point under the graph's window (1, 1) to (85000, 300).
int PixelX(float x) {
  return static_cast<int>(std::nearbyint((static_cast<double>(x) - 1) * 639 / 84999));
}
int PixelY(float y) {
  return static_cast<int>(std::nearbyint((static_cast<double>(y) - 1) * 479 / 299));
}

// A section whose entry k reads -k/100 dB, so that a point's y = 145 + k/10 tells which entry
// was looked up.
VerticalArray EntryCodedSection() {
  VerticalArray v;
  for (std::size_t k = 0; k < v.size(); ++k) v[k] = -static_cast<float>(k) / 100.0f;
  return v;
}

// --- The curve -----------------------------------------------------------------------------

TEST(CoverageScale, LongRangeAbove150Feet) {
  struct Case {
    float height;
    bool long_range;
  };
  const Case cases[] = {{0, false},      {100, false}, {150, false},
                        {150.01f, true}, {151, true},  {-200, false}};
  for (const Case& c : cases) EXPECT_EQ(IsLongRange(c.height), c.long_range) << c.height;
}

TEST(CoverageScale, TiltHeldWithin0To21) {
  struct Case {
    double typed;
    float tilt;
  };
  const Case cases[] = {{0, 0}, {7.5, 7.5f}, {21, 21}, {30, 21}, {-5, 0}, {1e300, 21}, {-1e300, 0}};
  for (const Case& c : cases) EXPECT_EQ(GraphTilt(c.typed), c.tilt) << c.typed;
}

struct CurveCase {
  const char* name;
  float height, tilt;
  std::size_t count;
  float first_dist, last_dist;
  bool first_joined;
  float units_per_foot;
};
// A case is named by its name alone: test names and failures stay readable and stable.
void PrintTo(const CurveCase& c, std::ostream* os) {
  *os << c.name;
}

class CoverageCurveShape : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CoverageCurveShape, DistancesScaleAndJoins) {
  const CurveCase& c = GetParam();
  const std::vector<CoveragePoint> points = CoverageCurve(VerticalArray{}, 0, c.height, c.tilt);
  ASSERT_EQ(points.size(), c.count);
  EXPECT_EQ(points.front().dist_ft, c.first_dist);
  EXPECT_EQ(points.back().dist_ft, c.last_dist);
  EXPECT_EQ(points.front().joined, c.first_joined);
  EXPECT_EQ(points.front().x, c.first_dist * c.units_per_foot + 7000.0f);
  for (const CoveragePoint& p : points) {
    ASSERT_EQ(p.y, 145.0f) << p.dist_ft;  // nothing loaded: 0 dB everywhere
    ASSERT_EQ(std::fmod(p.dist_ft - 1.0f, 200.0f), 0.0f) << p.dist_ft;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CoverageCurveShape,
    ::testing::Values(
        // 1 and 201 feet are 22 degrees or more below the horizontal; 401 is the first.
        CurveCase{"Height100", 100, 0, 236, 401, 47401, true, 1.60984f},
        // 401 feet lies 20.5 degrees down: plotted, but no line leads to it.
        CurveCase{"Height150", 150, 0, 236, 401, 47401, false, 1.60984f},
        CurveCase{"Height151", 151, 0, 473, 401, 94801, false, 0.80492f},
        // Height 0: every angle is 0; tilt 21 is 21 degrees from it, so nothing is joined.
        CurveCase{"Height0", 0, 0, 238, 1, 47401, true, 1.60984f},
        CurveCase{"Height0Tilt21", 0, 21, 238, 1, 47401, false, 1.60984f},
        // A negative height looks upward: steep angles have no entry and are passed over.
        CurveCase{"NegativeHeight", -100, 0, 236, 401, 47401, true, 1.60984f},
        CurveCase{"NegativeHeightTilt21", -100, 21, 210, 5601, 47401, false, 1.60984f}),
    CaseName());

TEST(CoverageCurve, LooksUpOneDegreeFurtherBelowTheTiltedAxis) {
  struct Case {
    float height, tilt;
    std::size_t point;
    int entry;
  };
  const Case cases[] = {
      {100, 0, 0, 360},   // 401 ft: 14.0 degrees down, entry (22 + 14.0) x 10
      {100, 10, 0, 260},  // the same angle 10 degrees nearer the tilted axis
      {0, 0, 5, 220},     // on the horizon: one degree below the axis (210)
      {0, 21, 5, 10},     // (22 - 21) x 10
      {-100, 0, 0, 80},   // 14.0 degrees up
  };
  for (const Case& c : cases) {
    const std::vector<CoveragePoint> points =
        CoverageCurve(EntryCodedSection(), 0, c.height, c.tilt);
    ASSERT_GT(points.size(), c.point);
    EXPECT_NEAR(points[c.point].y, 145.0f + static_cast<float>(c.entry) / 10.0f, 1e-3f)
        << "height " << c.height << " tilt " << c.tilt;
  }
}

TEST(CoverageCurve, LevelsAndTheLowestLine) {
  struct Case {
    float level, vert_ref, y;
  };
  const Case cases[] = {
      {0, 3, 115},                   // vert_ref returns the file's level: +3 dB
      {-8, 0, 225},                  // still above the lowest line
      {-20, 0, 230},                 // below -8.5 dB the curve runs along y = 230
      {-5, -10, 230}, {20, 0, -55},  // above the window: left for the drawing to clip
  };
  for (const Case& c : cases) {
    VerticalArray v;
    v.fill(c.level);
    for (const CoveragePoint& p : CoverageCurve(v, c.vert_ref, 100, 0)) {
      ASSERT_EQ(p.y, c.y) << "level " << c.level;
    }
  }
}

// --- The action on the screen --------------------------------------------------------------

struct GraphRun {
  explicit GraphRun(float height) {
    state = StartUpState();
    state.ant_height_ft = height;
  }
  void run(std::string_view answers) {
    screen.display.type(answers);
    DrawCoverageGraph(state, screen.console);
  }
  ProgramState state;
  GraphicsScreen screen;
};

TEST(CoverageGraph, CaptionsLabelsAndLegend) {
  GraphRun g(100);
  g.run("0\n\n");
  const char* caption = "dB GAIN";
  for (int r = 10; r <= 16; ++r) {
    EXPECT_EQ(g.screen.console.screen().text.at(r, 1), caption[r - 10]) << "row " << r;
  }
  EXPECT_EQ(g.screen.console.screen().text.at(17, 1), ' ');
  EXPECT_EQ(g.screen.row(30), std::string(34, ' ') + "Miles from site");
  EXPECT_EQ(g.screen.row(29),
            "      0   ^   1   ^   2   ^   3   ^   4   ^   5   ^   6   ^   7   ^   8   ^   9");
  EXPECT_EQ(g.screen.row(15), "I  0");  // the caption's I in column 1
  EXPECT_EQ(g.screen.row(28), "  -13");
  EXPECT_EQ(g.screen.row(2).substr(0, 6), "   13 ");
  EXPECT_EQ(g.screen.row(2).substr(59), "10 dB OMNI");
  EXPECT_EQ(g.screen.row(3).substr(59), "Tilt  : 0");
  EXPECT_EQ(g.screen.row(4).substr(59), "Height: 100");
  // The prompt after the 18 blanks that wiped the previous answer.
  EXPECT_EQ(g.screen.row(1), "   14  Tilt\xF8 (X)exit:");
}

TEST(CoverageGraph, LongRangeLabels) {
  GraphRun g(151);
  g.run("\n");
  EXPECT_EQ(g.screen.console.screen().text.row_cp437(29),
            "      0   1   2   3   4   5   6   7   8   9   10  11  12  13  14  15  16  17  18");
}

TEST(CoverageGraph, TypedTiltsAsUsedAndShown) {
  struct Case {
    const char* answer;
    const char* shown;
  };
  const Case cases[] = {{"30", "Tilt  : 21"},
                        {"-5", "Tilt  : 0"},
                        {"abc", "Tilt  : 0"},
                        {"7.5", "Tilt  : 7.5"},
                        {"21", "Tilt  : 21"}};
  for (const Case& c : cases) {
    GraphRun g(100);
    g.run(std::string(c.answer) + "\nx\n");
    EXPECT_EQ(g.screen.row(3).substr(59), c.shown) << c.answer;
  }
}

TEST(CoverageGraph, EmptyOrXEndsAndLeavesThePixelWindow) {
  for (const char* answer : {"\n", "x\n", "X\n"}) {
    GraphRun g(100);
    g.run(answer);
    EXPECT_EQ(g.screen.row(3), "   12") << "no curve for " << answer;
    EXPECT_TRUE(g.screen.display.keys.empty());
    // Under the window (1, 1) to (640, 480) a world point lands one pixel up and left.
    g.screen.console.PlotPoint(11, 21);
    EXPECT_EQ(g.screen.pixel(10, 20), 15) << answer;
  }
}

TEST(CoverageGraph, CurvePointsLandAtTheirWorldPixels) {
  GraphRun g(100);
  g.state.ant1.vert_field = EntryCodedSection();
  g.run("0\n\n");
  const std::vector<CoveragePoint> points =
      CoverageCurve(g.state.ant1.vert_field, g.state.ant1.vert_ref, 100, 0);
  for (const CoveragePoint& p : points) {
    ASSERT_EQ(g.screen.pixel(PixelX(p.x), PixelY(p.y)), 15) << "distance " << p.dist_ft;
  }
}

struct EndsCase {
  const char* name;
  float height;
  const char* answers;
  int first_col, last_col;
  bool line_drawn;
};
// A case is named by its name alone: test names and failures stay readable and stable.
void PrintTo(const EndsCase& c, std::ostream* os) {
  *os << c.name;
}

class CoverageGraphEnds : public ::testing::TestWithParam<EndsCase> {};

TEST_P(CoverageGraphEnds, FirstPointAndLineAtZeroDb) {
  const EndsCase& c = GetParam();
  GraphRun g(c.height);
  g.run(c.answers);
  const int row = 231;  // y = 145, 0 dB
  EXPECT_EQ(g.screen.pixel(c.first_col, row), 15);
  EXPECT_NE(g.screen.pixel(c.first_col - 1, row), 15);
  EXPECT_EQ(g.screen.pixel(300, row) == 15, c.line_drawn);
  EXPECT_EQ(g.screen.pixel(c.last_col, row) == 15, c.line_drawn);
  EXPECT_NE(g.screen.pixel(c.last_col + 1, row), 15);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CoverageGraphEnds,
    ::testing::Values(
        // 401 ft at 1.60984 units per foot: x = 7645.5, pixel 57; 47401 ft: pixel 626.
        EndsCase{"Height100", 100, "0\n\n", 57, 626, true},
        EndsCase{"Height150", 150, "0\n\n", 57, 626, true},
        // 401 ft at 0.80492 units per foot: pixel 55; 94801 ft: pixel 626.
        EndsCase{"Height151", 151, "0\n\n", 55, 626, true},
        EndsCase{"Height0", 0, "0\n\n", 53, 626, true},
        // Tilt 21 on the horizon: only the first point is drawn.
        EndsCase{"Height0Tilt21", 0, "21\n\n", 53, 626, false}),
    CaseName());

TEST(CoverageGraph, EachTiltAddsACurve) {
  GraphRun g(0);
  g.state.ant1.vert_field[220] = 0;   // tilt 0 reads entry 220: y = 145
  g.state.ant1.vert_field[120] = -5;  // tilt 10 reads entry 120: y = 195
  g.run("0\n10\n\n");
  EXPECT_EQ(g.screen.pixel(300, PixelY(145)), 15);
  EXPECT_EQ(g.screen.pixel(300, PixelY(195)), 15);
  EXPECT_EQ(g.screen.row(3).substr(59), "Tilt  : 10");
}

TEST(CoverageGraph, LowLevelsRunAlongTheLowestLine) {
  GraphRun g(100);
  g.state.ant1.vert_field.fill(-20);
  g.run("0\n\n");
  EXPECT_EQ(g.screen.pixel(300, PixelY(230)), 15);
  EXPECT_NE(g.screen.pixel(300, PixelY(145)), 15);
}

TEST(CoverageGraph, NegativeHeightDrawsWithoutReadingOutsideTheSection) {
  GraphRun g(-100);
  g.state.ant1.vert_field = EntryCodedSection();
  g.run("0\n21\n\n");
  const std::vector<CoveragePoint> points =
      CoverageCurve(g.state.ant1.vert_field, g.state.ant1.vert_ref, -100, 0);
  ASSERT_FALSE(points.empty());
  EXPECT_EQ(g.screen.pixel(PixelX(points.front().x), PixelY(points.front().y)), 15);
  EXPECT_EQ(g.screen.row(4).substr(59), "Height:-100");
}

TEST(CoverageGraph, LaterPlotsLandOnePixelUpAndLeft) {
  GraphRun g(100);
  g.run("\n");
  g.screen.console.ClearScreen();
  PlotCombinedField(g.state, g.screen.console);
  // Index 0 of the start-up circle, radius 173.8, is the pixel (574, 230) without a window.
  EXPECT_EQ(g.screen.pixel(573, 229), 15);
  EXPECT_EQ(g.screen.pixel(574, 230), 0);
}

}  // namespace
}  // namespace lobemap
