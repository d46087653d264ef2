// The polar frame: ring radii and colours, radial lines, the cleared centre, the panel and its
// frame, the power-split label, the tilt marker, and the spacing in feet.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "app/program.h"
#include "plot/polar_frame.h"
#include "support/screen_rows.h"
#include "support/scripted_display.h"

namespace lobemap {
namespace {

using testing::CellsColors;
using testing::ScriptedDisplay;

int ErrorNumberOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const ProgramError& e) {
    return e.number();
  }
  return 0;
}

class PolarFrameTest : public ::testing::Test {
 protected:
  // The start-up values, then the frame drawn again from whatever the test changed.
  void SetUp() override { StartUp(state, console, ""); }
  void Redraw() { DrawPolarFrame(state, console); }
  int Pixel(int x, int y) const { return console.screen().raster.at(x, y); }
  std::string Row(int row) const { return console.screen().text.row_cp437(row); }

  ScriptedDisplay display;
  Console console{display};
  ProgramState state;
};

// One pixel of each ring, clear of the radial lines and of the text: straight below the centre
// beside the 90-degree line, and for the outer ring at the left, where the labels leave it
// free. The rings of field values 3.125 to 400 have the radii 43.01, 69.17, 95.34, 121.50,
// 147.67, 173.83, 200.00 and 226.16, drawn to the nearest whole pixel.
struct RingCase {
  int radius;
  int x, y;      // a pixel of the ring; the pixels just inside and outside it are blank
  int dx, dy;    // the step from the ring outwards
  int color;     // with the green grid
  int bw_color;  // with the BW option
};
constexpr RingCase kRings[] = {
    {43, 401, 273, 0, 1, 2, 15},  {69, 401, 299, 0, 1, 2, 15},   {95, 401, 325, 0, 1, 2, 15},
    {122, 401, 352, 0, 1, 2, 15}, {148, 401, 378, 0, 1, 2, 15},  {174, 401, 404, 0, 1, 14, 14},
    {200, 401, 430, 0, 1, 2, 15}, {226, 174, 231, -1, 0, 2, 15},
};

TEST_F(PolarFrameTest, RingsLieAtTheirRadiiWithTheTenDbRingInYellow) {
  for (const RingCase& ring : kRings) {
    EXPECT_EQ(Pixel(ring.x, ring.y), ring.color) << "radius " << ring.radius;
    EXPECT_EQ(Pixel(ring.x + ring.dx, ring.y + ring.dy), 0) << "radius " << ring.radius;
    EXPECT_EQ(Pixel(ring.x - ring.dx, ring.y - ring.dy), 0) << "radius " << ring.radius;
  }
  EXPECT_EQ(Pixel(401, 230 - 43), 2);  // and above the centre
}

TEST_F(PolarFrameTest, BwGridDrawsWhiteRingsAndKeepsTheYellowRing) {
  state.grid_color = 15;
  Redraw();
  for (const RingCase& ring : kRings) {
    EXPECT_EQ(Pixel(ring.x, ring.y), ring.bw_color) << "radius " << ring.radius;
  }
}

TEST_F(PolarFrameTest, RadialLinesEveryFiveDegreesAndLightGreenEveryFortyFive) {
  struct Case {
    int x, y;
    int color, bw_color;
    const char* what;
  };
  const Case cases[] = {
      {450, 230, 10, 10, "0 degrees"},
      {443, 230, 10, 10, "0 degrees where it crosses the 43-pixel ring"},
      {450, 280, 10, 10, "45 degrees, to (560, 390)"},
      {400, 330, 10, 10, "90 degrees"},
      {300, 230, 10, 10, "180 degrees"},
      {400, 130, 10, 10, "270 degrees"},
      {445, 234, 2, 15, "5 degrees, to (625, 250)"},
      {445, 226, 2, 15, "355 degrees, to (625, 210)"},
      {421, 230, 10, 10, "just outside the cleared centre"},
      {562, 392, 0, 0, "beyond the rim at 226 pixels"},
  };
  for (const Case& c : cases) EXPECT_EQ(Pixel(c.x, c.y), c.color) << c.what;
  state.grid_color = 15;
  Redraw();
  for (const Case& c : cases) EXPECT_EQ(Pixel(c.x, c.y), c.bw_color) << "BW: " << c.what;
}

TEST_F(PolarFrameTest, CentreIsBlankedByTwentyCirclesAndMarkedAboveAndBelow) {
  struct Case {
    int x, y;
    int color;
    const char* what;
  };
  const Case cases[] = {
      {415, 230, 0, "right of the centre, on the 0-degree line"},
      {385, 230, 0, "left of the centre"},
      {420, 230, 0, "on the outermost clearing circle"},
      {400, 215, 0, "above the centre"},
      {400, 245, 0, "below the centre"},
      {403, 210, 15, "upper marker"},
      {400, 207, 15, "upper marker"},
      {400, 213, 15, "upper marker"},
      {397, 250, 15, "lower marker"},
      {400, 253, 15, "lower marker"},
      {400, 247, 15, "lower marker"},
      {400, 210, 0, "inside the upper marker"},
      // Circles, not a disc: the centre pixel itself, where every radial line starts, keeps
      // the colour of the last line drawn through it.
      {400, 230, 10, "the centre pixel"},
  };
  for (const Case& c : cases) EXPECT_EQ(Pixel(c.x, c.y), c.color) << c.what;
}

TEST_F(PolarFrameTest, PanelFrameIsDrawnOverTheTextInColour3) {
  state.ant1.name = "A NAME OF THIRTY CHARACTERS 12";
  Redraw();
  // The long name is printed in full, past the frame line at x = 170 ...
  EXPECT_EQ(Row(21).substr(1, 30), "A NAME OF THIRTY CHARACTERS 12");
  // ... and the line is drawn over it.
  EXPECT_EQ(Pixel(170, 16 * 20 + 8), 3);
  const int frame[][2] = {{1, 300}, {170, 300}, {100, 450}, {100, 160}, {100, 1}, {1, 1}};
  for (const auto& p : frame) EXPECT_EQ(Pixel(p[0], p[1]), 3) << p[0] << "," << p[1];
  EXPECT_EQ(Pixel(100, 161), 0);
  EXPECT_EQ(Pixel(171, 300), 0);
}

TEST_F(PolarFrameTest, TextIsWrittenInItsColours) {
  struct Case {
    int row, first, last;
    std::set<int> colors;
    const char* what;
  };
  const Case cases[] = {
      {20, 2, 15, {0, 15}, "LOBEMAP ANT 1:"},    {30, 1, 56, {0, 15}, "legend up to F7-Split:"},
      {30, 57, 60, {0, 10}, "split label 0 dB"}, {30, 62, 76, {0, 15}, "legend from F8-Ver"},
      {15, 59, 80, {0, 3}, "ring scale"},        {15, 23, 26, {0, 3}, "180 degrees"},
      {2, 70, 79, {0, 3}, "HORIZONTAL"},         {29, 50, 53, {0, 3}, "270 degrees"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CellsColors(console.screen(), c.row, c.first, c.last), c.colors) << c.what;
  }
}

TEST_F(PolarFrameTest, PanelTextFollowsTextColorAndLeavesItInForce) {
  state.text_color = 14;
  Redraw();
  EXPECT_EQ(CellsColors(console.screen(), 20, 2, 15), (std::set<int>{0, 14}));
  EXPECT_EQ(CellsColors(console.screen(), 30, 1, 7), (std::set<int>{0, 14}));
  EXPECT_EQ(console.color(), 14);
}

TEST_F(PolarFrameTest, SplitLabelFillsTheGapAfterF7Split) {
  struct Case {
    float split_step;
    std::string columns_57_to_62;
  };
  const Case cases[] = {
      {1, "0 dB F"}, {2, "3 dB F"}, {3, "4.7 dB"}, {4, "6 dB F"}, {0, "     F"}, {5, "     F"},
  };
  for (const Case& c : cases) {
    state.settings.split_step = c.split_step;
    Redraw();
    EXPECT_EQ(Row(30).substr(56, 6), c.columns_57_to_62) << "split " << c.split_step;
  }
}

TEST_F(PolarFrameTest, TiltMarkerOnlyForANonZeroTilt) {
  struct Case {
    float tilt;
    bool marker;
  };
  const Case cases[] = {{0, false}, {-3, true}, {21, true}, {0.5f, true}};
  for (const Case& c : cases) {
    state.orientation1.tilt_deg = c.tilt;
    Redraw();
    const int ink = c.marker ? 15 : 0;
    EXPECT_EQ(Row(5).substr(73, 4), c.marker ? "Tilt" : "    ") << "tilt " << c.tilt;
    EXPECT_EQ(Pixel(600, 80), ink) << "tilt " << c.tilt;  // the shaft (570, 80) to (635, 80)
    EXPECT_EQ(Pixel(625, 75), ink) << "tilt " << c.tilt;  // the two barbs
    EXPECT_EQ(Pixel(625, 85), ink) << "tilt " << c.tilt;
    EXPECT_EQ(console.cursor_row(), 5);
    EXPECT_EQ(console.cursor_col(), c.marker ? 78 : 1) << "tilt " << c.tilt;
  }
}

TEST_F(PolarFrameTest, RedrawClearsEarlierDrawingButKeepsTheWorldWindow) {
  console.MoveCursor(12, 2);
  console.PrintText("left over");
  console.DrawLine(0, 440, 639, 440, 14);
  console.SetWorldWindow(1, 1, 640, 480);
  Redraw();
  EXPECT_EQ(Row(12), std::string(80, ' '));
  EXPECT_EQ(Pixel(50, 440), 0);
  // Under the window (1, 1) to (640, 480) everything lands one pixel up and to the left.
  EXPECT_EQ(Pixel(0, 300), 3);
  EXPECT_EQ(Pixel(1, 300), 0);
  EXPECT_EQ(Pixel(442, 230), 2);  // the 43-pixel ring, at (443, 231) without the window
}

TEST_F(PolarFrameTest, PanelRowsShowTheSpacingInFeet) {
  struct Case {
    float spacing, freq;
    std::string row3;
  };
  const Case cases[] = {
      {180, 875, "     :  0.5ft"},
      {180, 100, "     :  4.7ft"},     // 4.68
      {360, 0.5f, "     :%1872.0ft"},  // past the picture's three places
      {180, -100, "     : -4.7ft"},
  };
  for (const Case& c : cases) {
    state.settings.spacing_deg = c.spacing;
    state.settings.freq_mhz = c.freq;
    Redraw();
    EXPECT_EQ(Row(3).substr(0, 69), testing::TextRow({{2, c.row3}}).substr(0, 69))
        << c.spacing << " " << c.freq;
  }
}

TEST_F(PolarFrameTest, ZeroFrequencyIsDivisionByZero) {
  state.settings.freq_mhz = 0;
  EXPECT_EQ(ErrorNumberOf([&] { Redraw(); }), kDivisionByZero);
  // Rows 1 and 2 are written before the spacing in feet is worked out.
  EXPECT_EQ(Row(1).substr(0, 13), " Freq : 0 Mhz");
}

TEST(SpacingFeet, IsSpacingOverFrequencyTimes360Times936) {
  struct Case {
    float spacing, freq, feet;
  };
  const Case cases[] = {
      {180, 875, 0.534857f},  // 180 / 315000 * 936
      {180, 100, 4.68f},     {360, 0.5f, 1872}, {90, -50, -4.68f}, {0, 875, 0},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(SpacingFeet(c.spacing, c.freq), c.feet) << c.spacing << " " << c.freq;
  }
}

TEST(SpacingFeet, FailsWithItsErrorNumber) {
  struct Case {
    float spacing, freq;
    int error;
  };
  const Case cases[] = {
      {180, 0, kDivisionByZero},
      {0, 0, kDivisionByZero},
      {3e38f, 1e-3f, kOverflow},
      {180, 1e-40f, kOverflow},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorNumberOf([&] { SpacingFeet(c.spacing, c.freq); }), c.error)
        << c.spacing << " " << c.freq;
  }
}

}  // namespace
}  // namespace lobemap
