// Drawing on the console: lines with their style masks, boxes, circles and points, the world
// window's mapping and its lifetime, clipping and the errors of the drawing calls.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "console/console.h"
#include "model/program_error.h"
#include "support/program_error_number.h"
#include "support/scripted_display.h"

namespace lobemap {
namespace {

using testing::ErrorNumberOf;
using testing::ScriptedDisplay;
using Pixels = std::set<std::pair<int, int>>;

// The pixels x_first to x_last of pixel row y.
Pixels Span(int x_first, int x_last, int y) {
  Pixels span;
  for (int x = x_first; x <= x_last; ++x) span.insert({x, y});
  return span;
}

class ConsoleDrawTest : public ::testing::Test {
 protected:
  void SetUp() override { console.SetGraphicsMode(); }

  int Pixel(int x, int y) const { return console.screen().raster.at(x, y); }
  // Every pixel that holds a colour other than 0, within the given columns and rows.
  Pixels Lit(int x_lo = 0, int x_hi = Raster::kWidth - 1, int y_lo = 0,
             int y_hi = Raster::kHeight - 1) const {
    Pixels lit;
    for (int y = y_lo; y <= y_hi; ++y) {
      for (int x = x_lo; x <= x_hi; ++x) {
        if (Pixel(x, y) != 0) lit.insert({x, y});
      }
    }
    return lit;
  }
  // The lit pixels inside a rectangle, as offsets from its corner (x0, y0).
  Pixels LitAround(int x0, int y0, int radius) const {
    Pixels lit;
    for (int y = y0 - radius; y <= y0 + radius; ++y) {
      for (int x = x0 - radius; x <= x0 + radius; ++x) {
        if (x >= 0 && y >= 0 && x < Raster::kWidth && y < Raster::kHeight && Pixel(x, y) != 0) {
          lit.insert({x - x0, y - y0});
        }
      }
    }
    return lit;
  }

  ScriptedDisplay display;
  Console console{display};
};

TEST_F(ConsoleDrawTest, LinesAreBresenhamFromTheFirstPointToTheSecond) {
  struct Case {
    int x1, y1, x2, y2;
    Pixels expected;
  };
  const std::vector<Case> cases = {
      {10, 5, 14, 5, {{10, 5}, {11, 5}, {12, 5}, {13, 5}, {14, 5}}},
      {3, 9, 3, 6, {{3, 6}, {3, 7}, {3, 8}, {3, 9}}},
      {7, 7, 7, 7, {{7, 7}}},
      // Slope 1/2: the half-way steps go toward the end point, so the two directions differ.
      {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {4, 2, 0, 0, {{4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
      {0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
      // Steep, drawn upward and to the left.
      {20, 30, 18, 24, {{20, 30}, {20, 29}, {19, 28}, {19, 27}, {19, 26}, {18, 25}, {18, 24}}},
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
  };
  for (const Case& c : cases) {
    console.ClearScreen();
    console.DrawLine(static_cast<float>(c.x1), static_cast<float>(c.y1), static_cast<float>(c.x2),
                     static_cast<float>(c.y2));
    EXPECT_EQ(Lit(), c.expected) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
  }
}

TEST_F(ConsoleDrawTest, TheStyleMaskRepeatsEverySixteenPixelsFromBitFifteen) {
  struct Case {
    unsigned style;
    std::vector<int> lit;  // x of the lit pixels of a line from x = 0 to x = 33 on row 10
  };
  const std::vector<Case> cases = {
      {0x5555, {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31, 33}},
      {0x8000, {0, 16, 32}},
      {0x0001, {15, 31}},
      {0xF000, {0, 1, 2, 3, 16, 17, 18, 19, 32, 33}},
      {0x0000, {}},
  };
  for (const Case& c : cases) {
    console.ClearScreen();
    console.DrawLine(0, 10, 33, 10, 2, c.style);
    Pixels expected;
    for (int x : c.lit) expected.insert({x, 10});
    EXPECT_EQ(Lit(), expected) << std::hex << c.style;
  }
  // The mask counts along the line from its first point, here from the right.
  console.ClearScreen();
  console.DrawLine(20, 4, 13, 4, 2, 0x5555);
  EXPECT_EQ(Lit(), (Pixels{{19, 4}, {17, 4}, {15, 4}, {13, 4}}));
  // A line that starts off the screen keeps the phase it has from its first point.
  console.ClearScreen();
  console.DrawLine(-5, 20, 10, 20, 2, 0x5555);
  EXPECT_EQ(Lit(), (Pixels{{0, 20}, {2, 20}, {4, 20}, {6, 20}, {8, 20}, {10, 20}}));
  // The mask applies to its call only.
  console.DrawLine(0, 50, 3, 50);
  EXPECT_EQ(LitAround(0, 50, 3).size(), 4u);
}

TEST_F(ConsoleDrawTest, ClippedLinesKeepThePixelsAndTheMaskPhaseOfTheWholeLine) {
  // A line and its extension far beyond the screen at the same slope step through the same
  // pixels within the line's own rectangle; extensions by multiples of 16 steps keep the mask
  // phase too.
  struct Case {
    int x1, y1, x2, y2;  // on the screen
    int k;               // the extension: k times (x2 - x1, y2 - y1) before, and after
  };
  const std::vector<Case> cases = {
      {0, 0, 400, 200, 1000},   // 400 000 steps before the screen
      {0, 0, 420, 180, 16},     // slope 3/7
      {639, 0, 339, 479, 320},  // steep, leftward
      {0, 479, 624, 0, 48},     // rising
  };
  for (unsigned style : {kSolid, 0x5555u, 0x9249u}) {
    for (const Case& c : cases) {
      const int dx = c.x2 - c.x1;
      const int dy = c.y2 - c.y1;
      console.ClearScreen();
      console.DrawLine(static_cast<float>(c.x1), static_cast<float>(c.y1), static_cast<float>(c.x2),
                       static_cast<float>(c.y2), 15, style);
      const Pixels inside = Lit();
      console.ClearScreen();
      console.DrawLine(static_cast<float>(c.x1 - c.k * dx), static_cast<float>(c.y1 - c.k * dy),
                       static_cast<float>(c.x2 + c.k * dx), static_cast<float>(c.y2 + c.k * dy), 15,
                       style);
      const Pixels extended = Lit(std::min(c.x1, c.x2), std::max(c.x1, c.x2), std::min(c.y1, c.y2),
                                  std::max(c.y1, c.y2));
      EXPECT_FALSE(inside.empty());
      EXPECT_EQ(extended, inside) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2
                                  << " style " << std::hex << style;
    }
  }
}

TEST_F(ConsoleDrawTest, LinesOffTheScreenDrawNothingAndRaiseNothing) {
  console.DrawLine(-50, -10, 700, -1);
  console.DrawLine(640, 0, 640, 479);
  console.DrawLine(-9e6f, 480, 9e6f, 480);
  console.DrawLine(-100, 600, 800, 500);
  EXPECT_TRUE(Lit().empty());
  // A line from far off the screen to a point on it still reaches that point.
  console.DrawLine(-9e6f, 300, 5, 300);
  EXPECT_EQ(Lit(), Span(0, 5, 300));
}

TEST_F(ConsoleDrawTest, CoordinatesThatAreNotNumbersOrEnormousRaiseSix) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (float bad : {inf, -inf, nan, 2e7f, -1.5e7f, 3e38f}) {
    EXPECT_EQ(ErrorNumberOf([&] { console.DrawLine(0, 0, bad, 10); }), 6) << bad;
    EXPECT_EQ(ErrorNumberOf([&] { console.DrawLine(0, bad, 10, 10); }), 6) << bad;
    EXPECT_EQ(ErrorNumberOf([&] { console.PlotPoint(bad, 0); }), 6) << bad;
    EXPECT_EQ(ErrorNumberOf([&] { console.DrawCircle(0, bad, 3); }), 6) << bad;
  }
  EXPECT_EQ(ErrorNumberOf([&] { console.DrawCircle(100, 100, inf); }), 6);
  EXPECT_TRUE(Lit().empty());
  EXPECT_EQ(ErrorNumberOf([&] { console.DrawLine(-1e7f, 0, 1e7f, 0); }), 0);
  EXPECT_EQ(Pixel(639, 0), 15);
}

TEST_F(ConsoleDrawTest, ColoursAreTheForegroundOrAnIndexUpToFifteen) {
  console.SetColor(12);
  console.DrawLine(0, 0, 0, 0);
  console.DrawLine(1, 0, 1, 0, kForeground);
  console.DrawLine(2, 0, 2, 0, 3);
  console.DrawLine(3, 0, 3, 0, 0);
  console.PlotPoint(4, 0);
  EXPECT_EQ(Pixel(0, 0), 12);
  EXPECT_EQ(Pixel(1, 0), 12);
  EXPECT_EQ(Pixel(2, 0), 3);
  EXPECT_EQ(Pixel(3, 0), 0);
  EXPECT_EQ(Pixel(4, 0), 12);
  for (int bad : {-2, 16, -100}) {
    EXPECT_EQ(ErrorNumberOf([&] { console.DrawLine(0, 0, 5, 5, bad); }), 5) << bad;
    EXPECT_EQ(ErrorNumberOf([&] { console.DrawCircle(50, 50, 5, bad); }), 5) << bad;
    EXPECT_EQ(ErrorNumberOf([&] { console.DrawBox(0, 0, 5, 5, bad); }), 5) << bad;
  }
}

TEST_F(ConsoleDrawTest, TheLastPointReferencedStartsTheNextLine) {
  console.DrawLine(10, 10, 20, 10);
  console.DrawLineTo(20, 12);  // from the end point of the line
  EXPECT_EQ(LitAround(20, 11, 1), (Pixels{{-1, -1}, {0, -1}, {0, 0}, {0, 1}}));
  console.ClearScreen();
  console.PlotPoint(50, 50);
  console.DrawLineTo(52, 50, 4);
  EXPECT_EQ(LitAround(51, 50, 2), (Pixels{{-1, 0}, {0, 0}, {1, 0}}));
  EXPECT_EQ(Pixel(50, 50), 4);
  console.ClearScreen();
  console.DrawCircle(100, 100, 5);
  console.DrawLineTo(100, 102, 9);  // from the centre
  EXPECT_EQ(Pixel(100, 100), 9);
  EXPECT_EQ(Pixel(100, 101), 9);
  // The dotted style of a line drawn on from the last point starts afresh at that point.
  console.ClearScreen();
  console.DrawLine(0, 200, 3, 200);
  console.DrawLineTo(7, 200, 15, 0x5555);
  EXPECT_EQ(Pixel(3, 200), 15);
  EXPECT_EQ(Pixel(4, 200), 15);
  EXPECT_EQ(Pixel(5, 200), 0);
  EXPECT_EQ(Pixel(6, 200), 15);
}

TEST_F(ConsoleDrawTest, BoxesAreTheOutlineOfTheRectangle) {
  console.DrawBox(12, 8, 10, 11, 6);
  const Pixels expected = {{10, 8},  {11, 8},  {12, 8},  {10, 9},  {12, 9},
                           {10, 10}, {12, 10}, {10, 11}, {11, 11}, {12, 11}};
  EXPECT_EQ(Lit(), expected);
  EXPECT_EQ(Pixel(10, 8), 6);
}

TEST_F(ConsoleDrawTest, SmallCirclesFollowTheMidpointAlgorithm) {
  struct Case {
    float r;
    Pixels offsets;
  };
  const std::vector<Case> cases = {
      {0, {{0, 0}}},
      {0.4f, {{0, 0}}},  // rounds to 0: the centre pixel
      {1, {{1, 0}, {-1, 0}, {0, 1}, {0, -1}}},
      {2.5f,
       {{2, 0},
        {-2, 0},
        {0, 2},
        {0, -2},
        {2, 1},
        {2, -1},
        {-2, 1},
        {-2, -1},
        {1, 2},
        {-1, 2},
        {1, -2},
        {-1, -2}}},  // 2.5 rounds to the even 2
      {3,
       {{3, 0},
        {-3, 0},
        {0, 3},
        {0, -3},
        {3, 1},
        {3, -1},
        {-3, 1},
        {-3, -1},
        {1, 3},
        {-1, 3},
        {1, -3},
        {-1, -3},
        {2, 2},
        {2, -2},
        {-2, 2},
        {-2, -2}}},
  };
  for (const Case& c : cases) {
    console.ClearScreen();
    console.DrawCircle(200, 200, c.r);
    EXPECT_EQ(LitAround(200, 200, 6), c.offsets) << c.r;
  }
}

TEST_F(ConsoleDrawTest, CirclesAreClosedRingsOfPixelsNearestTheRadius) {
  for (int r : {4, 6, 7, 9, 10, 11, 43, 122, 226}) {
    console.ClearScreen();
    console.DrawCircle(400, 230, static_cast<float>(r));
    const Pixels ring = LitAround(400, 230, r + 1);
    // Each pixel lies within half a pixel of the radius, mirrored in both axes and the diagonal.
    for (auto [x, y] : ring) {
      const double off = std::sqrt(static_cast<double>(x * x + y * y)) - r;
      EXPECT_LT(std::fabs(off), 0.5) << r << " at " << x << "," << y;
      EXPECT_TRUE(ring.count({-x, y}) && ring.count({x, -y}) && ring.count({y, x}))
          << r << " at " << x << "," << y;
    }
    // In the octant from the right-hand point down to the diagonal, one pixel per row: the
    // one whose cell the circle crosses, (x - 1/2)^2 + y^2 < r^2 < (x + 1/2)^2 + y^2.
    for (int y = 0; y * y * 2 <= r * r; ++y) {
      std::vector<int> in_row;
      for (int x = y; x <= r; ++x) {
        if (ring.count({x, y})) in_row.push_back(x);
      }
      ASSERT_EQ(in_row.size(), 1u) << r << " row " << y;
      const int x = in_row[0];
      EXPECT_LT((2 * x - 1) * (2 * x - 1) + 4 * y * y, 4 * r * r) << r << " row " << y;
      EXPECT_GT((2 * x + 1) * (2 * x + 1) + 4 * y * y, 4 * r * r) << r << " row " << y;
    }
  }
}

TEST_F(ConsoleDrawTest, RingRadiiLandOnTheirPixels) {
  // The radii of the polar frame's rings, drawn around its centre (400, 230).
  for (int r : {43, 69, 95, 122, 148, 174, 200, 226}) {
    console.ClearScreen();
    console.DrawCircle(400, 230, static_cast<float>(r), 2);
    for (auto [x, y] : {std::pair{400 + r, 230}, {400 - r, 230}, {400, 230 + r}, {400, 230 - r}}) {
      EXPECT_EQ(Pixel(x, y), 2) << r << " at " << x << "," << y;
    }
    EXPECT_EQ(Pixel(400 + r + 1, 230), 0) << r;
    EXPECT_EQ(Pixel(400 + r - 1, 230), 0) << r;
    EXPECT_EQ(Pixel(400, 230), 0) << r;
  }
}

TEST_F(ConsoleDrawTest, CircleErrors) {
  EXPECT_EQ(ErrorNumberOf([&] { console.DrawCircle(100, 100, -1); }), 5);
  EXPECT_EQ(ErrorNumberOf([&] { console.DrawCircle(100, 100, -0.1f); }), 5);
  EXPECT_EQ(ErrorNumberOf([&] { console.DrawCircle(100, 100, 2e7f); }), 6);
  EXPECT_TRUE(Lit().empty());
  // A circle around a centre off the screen shows its part on the screen.
  console.DrawCircle(-10, 100, 12);
  EXPECT_EQ(Pixel(2, 100), 15);
  console.DrawCircle(5000, 5000, 100);
  EXPECT_EQ(ErrorNumberOf([&] { console.DrawCircle(1e6f, 1e6f, 1e6f); }), 0);
}

// A circle wholly on the raster is written straight into its rows, one that the edge cuts pixel
// by pixel with a bounds check: the two must light the same points. Each case puts a circle of
// radius 30 against an edge, touching it (the last pixel of the circle on the raster) and one
// pixel beyond; its lit pixels, as offsets from the centre, are those of the same circle drawn in
// the middle of the screen that fall on the raster.
TEST_F(ConsoleDrawTest, CirclesAtTheEdgesLightTheWholeCirclesPointsThatAreOnTheRaster) {
  constexpr int r = 30;
  console.DrawCircle(320, 240, r);
  const Pixels whole = LitAround(320, 240, r);
  ASSERT_FALSE(whole.empty());
  struct Case {
    int cx, cy;
  };
  const Case cases[] = {
      {r, 240},
      {r - 1, 240},
      {Raster::kWidth - 1 - r, 240},
      {Raster::kWidth - r, 240},
      {320, r},
      {320, r - 1},
      {320, Raster::kHeight - 1 - r},
      {320, Raster::kHeight - r},
      {-r, 240},
      {Raster::kWidth - 1 + r, 240},  // only the outermost point on the raster
  };
  for (const Case& c : cases) {
    console.ClearScreen();
    console.DrawCircle(static_cast<float>(c.cx), static_cast<float>(c.cy), r);
    Pixels expected;
    for (auto [x, y] : whole) {
      if (c.cx + x >= 0 && c.cx + x < Raster::kWidth && c.cy + y >= 0 &&
          c.cy + y < Raster::kHeight) {
        expected.insert({x, y});
      }
    }
    EXPECT_EQ(LitAround(c.cx, c.cy, r), expected) << c.cx << "," << c.cy;
    EXPECT_EQ(Lit().size(), expected.size()) << c.cx << "," << c.cy;
  }
}

TEST_F(ConsoleDrawTest, TheWorldWindowMapsOntoTheWholeScreen) {
  struct Case {
    float x, y;
    int px, py;
  };
  console.SetWorldWindow(1, 1, 85000, 300);
  const std::vector<Case> graph = {
      {7000, 280, 53, 447},    // 6999 * 639 / 84999 = 52.62, 279 * 479 / 299 = 446.96
      {11250, 5, 85, 6},       // 84.57, 6.41
      {83500, 145, 628, 231},  // 627.72, 230.69
      {85000, 300, 639, 479}, {1, 1, 0, 0},
  };
  for (const Case& c : graph) {
    console.ClearScreen();
    console.PlotPoint(c.x, c.y);
    EXPECT_EQ(Lit(), (Pixels{{c.px, c.py}})) << c.x << "," << c.y;
  }
  // Halves go to the even pixel: 1 * 639 / 1278 = 0.5, 3 * 639 / 1278 = 1.5.
  console.SetWorldWindow(0, 0, 1278, 958);
  const std::vector<Case> halves = {{1, 1, 0, 0}, {3, 3, 2, 2}, {5, 0, 2, 0}};
  for (const Case& c : halves) {
    console.ClearScreen();
    console.PlotPoint(c.x, c.y);
    EXPECT_EQ(Lit(), (Pixels{{c.px, c.py}})) << c.x << "," << c.y;
  }
}

TEST_F(ConsoleDrawTest, TheWindowCornersAreOrderedAndMustDiffer) {
  console.SetWorldWindow(640, 480, 1, 1);
  console.DrawLine(1, 1, 11, 1);
  EXPECT_EQ(Lit(), Span(0, 10, 0));
  EXPECT_EQ(ErrorNumberOf([&] { console.SetWorldWindow(1, 1, 1, 480); }), 5);
  EXPECT_EQ(ErrorNumberOf([&] { console.SetWorldWindow(1, 5, 640, 5); }), 5);
  EXPECT_EQ(ErrorNumberOf([&] { console.SetWorldWindow(-3e38f, 0, 3e38f, 1); }), 6);
  // A refused window leaves the one in force.
  console.ClearScreen();
  console.PlotPoint(640, 480);
  EXPECT_EQ(Pixel(639, 479), 15);
}

TEST_F(ConsoleDrawTest, UnderTheWindowCircleRadiiAreHorizontalWorldUnits) {
  console.SetWorldWindow(0, 0, 1278, 958);  // half a pixel per unit across, and down
  console.DrawCircle(200, 100, 20);         // centre pixel (100, 50), radius 10 pixels
  EXPECT_EQ(Pixel(110, 50), 15);
  EXPECT_EQ(Pixel(90, 50), 15);
  EXPECT_EQ(Pixel(100, 60), 15);
  EXPECT_EQ(Pixel(100, 40), 15);
  EXPECT_EQ(Pixel(111, 50), 0);
  console.DrawLineTo(200, 104, 4);  // from the centre, in world units
  EXPECT_EQ(Pixel(100, 50), 4);
  EXPECT_EQ(Pixel(100, 52), 4);
}

// A line drawn on from the last point starts where the window in force now maps that point,
// whichever window was in force when it was referenced.
TEST_F(ConsoleDrawTest, ALineOnStartsAtTheLastPointUnderTheWindowNowInForce) {
  console.PlotPoint(100, 100);
  console.SetWorldWindow(0, 0, 1278, 958);  // half a pixel per unit
  console.DrawLineTo(104, 100, 4);          // (100, 100) is now pixel (50, 50)
  EXPECT_EQ(Lit(0, 639, 0, 99), Span(50, 52, 50));
  console.ClearScreen();
  console.SetTextMode();
  console.SetGraphicsMode();        // no window any more
  console.DrawLineTo(106, 100, 4);  // from (104, 100), now pixel (104, 100)
  EXPECT_EQ(Lit(), Span(104, 106, 100));
}

TEST_F(ConsoleDrawTest, TheWindowOutlivesClearScreenAndTheGraphicsModeInForce) {
  // After the coverage graph's last window, the line (1, 1) to (11, 1) covers pixels 0 to 10
  // of pixel row 0.
  console.SetWorldWindow(1, 1, 640, 480);
  console.SetGraphicsMode();
  console.ClearScreen();
  console.DrawLine(1, 1, 11, 1);
  EXPECT_EQ(Lit(), Span(0, 10, 0));
  // Text positions are not moved by the window.
  console.MoveCursor(2, 1);
  console.PrintText("_");
  EXPECT_EQ(console.screen().text.at(2, 1), '_');
}

TEST_F(ConsoleDrawTest, TheSwitchFromTextToGraphicsRemovesTheWindow) {
  console.SetWorldWindow(1, 1, 640, 480);
  console.SetTextMode();
  console.SetGraphicsMode();
  console.DrawLine(1, 1, 11, 1);
  EXPECT_EQ(Lit(), Span(1, 11, 1));
}

TEST_F(ConsoleDrawTest, PixelCoordinatesRoundHalvesToEven) {
  console.PlotPoint(2.5f, 3.5f);
  console.PlotPoint(10.4999f, 20.5f);
  EXPECT_EQ(Lit(), (Pixels{{2, 4}, {10, 20}}));
}

}  // namespace
}  // namespace lobemap
