/*
 * Draws the empty graph once, then adds a curve for each tilt typed. Text is placed by row and
 * column, lines by the world window that DrawGraphFrame sets; that window must stay in force until
 * the last curve is drawn. The antenna height is the same for the whole graph, since it also
 * decides the distance labels.
 */
#include "plot/coverage_graph.h"

#include <string>

#include "console/screen_layout.h"
#include "model/coverage_curve.h"
#include "model/number_format.h"
#include "model/text_functions.h"

namespace lobemap {

namespace {

constexpr Color kCaptionColor = kLightBlue;
constexpr Color kTextColor = kWhite;
constexpr Color kAxisColor = kLightCyan;
constexpr Color kGridColor = kGreen;
constexpr Color kCurveColor = kWhite;
// Every other bit is set, which gives the dots.
constexpr unsigned kDotted = 0x5555;

// Labels stand four columns apart in both strings, so one grid serves both: a step is a mile here
// and half a mile, marked ^, in the short range.
constexpr const char* kLongRangeLabels =
    "      0   1   2   3   4   5   6   7   8   9   10  11  12  13  14  15  16  17  18";
constexpr const char* kShortRangeLabels =
    "      0   ^   1   ^   2   ^   3   ^   4   ^   5   ^   6   ^   7   ^   8   ^   9";

// The empty graph: captions, distance labels, axes, level labels and the dotted grid.
void DrawGraphFrame(Console& console, float ant_height_ft) {
  console.ClearScreen();
  console.SetColor(kCaptionColor);
  // One letter a row, downwards: row 10 takes the first character. Row 17 asks for the eighth of
  // seven, for which Mid gives an empty string.
  for (int r = 10; r <= 17; ++r) {
    console.MoveCursor(r, 1);
    console.PrintText(Mid("dB GAIN", r - 9, 1));
  }
  console.MoveCursor(30, 35);
  console.PrintText("Miles from site");
  console.MoveCursor(29, 1);
  console.SetColor(kTextColor);
  console.PrintText(IsLongRange(ant_height_ft) ? kLongRangeLabels : kShortRangeLabels);

  // Needed before the first line, as the coordinates below are in world units.
  console.SetWorldWindow(1, 1, kGraphWorldRight, kGraphWorldBottom);
  console.DrawLine(7000, 1, 7000, 280, kAxisColor);
  console.DrawLine(7000, 280, 85000, 280, kAxisColor);
  for (int r = 1; r <= 28; ++r) {
    console.MoveCursor(r, 3);
    // Row 1 is labelled 14, row 15 is 0 and row 28 is -13.
    console.PrintNumber(static_cast<float>(15 - r));
  }
  // Eighteen lines, one for each label after 0: 7000 + 18 x 4250 = 83500. The values are whole
  // numbers that a float holds exactly, so the last line is not lost to rounding.
  for (float x = 11250; x <= 83500; x += 4250) {
    console.DrawLine(x, 5, x, 280, kGridColor, kDotted);
  }
  // Lines at 5, 15, ..., 275 make 28, one for each level label.
  for (float y = 5; y <= 280; y += 10) {
    console.DrawLine(7000, y, 83500, y, kGridColor, kDotted);
  }
}

// The values of this curve beside the graph, written over the previous ones.
void PrintCurveLegend(Console& console, std::string_view name, float graph_tilt_deg,
                      float ant_height_ft) {
  console.SetColor(kTextColor);
  console.MoveCursor(2, 60);
  console.PrintText(name);
  console.MoveCursor(3, 60);
  console.PrintText("Tilt  :");
  console.PrintNumberLine(graph_tilt_deg);
  console.MoveCursor(4, 60);
  console.PrintText("Height:");
  console.PrintNumberLine(ant_height_ft);
}

void DrawCurve(Console& console, const std::vector<CoveragePoint>& points) {
  bool first_point = true;
  for (const CoveragePoint& p : points) {
    // The first point starts the curve even where no line leads to it.
    if (first_point) {
      console.PlotPoint(p.x, p.y);
      first_point = false;
    }
    // A point after the first that is not joined draws nothing, which leaves a gap in the curve.
    if (p.joined) console.DrawLineTo(p.x, p.y, kCurveColor);
  }
}

}  // namespace

void DrawCoverageGraph(const ProgramState& state, Console& console) {
  DrawGraphFrame(console, state.ant_height_ft);
  // One curve per answer; an empty answer or X ends the graph.
  for (;;) {
    console.MoveCursor(1, 8);
    // Blanks out the previous prompt, 14 characters long, and the first four of its answer.
    console.PrintText(std::string(18, ' '));
    console.MoveCursor(1, 8);
    const std::string typed = console.ReadWholeLine("Tilt\xF8 (X)exit:");
    const std::string tilt_text = typed.empty() ? std::string("X") : typed;
    // This runs before the test for X, so ParseNumber and GraphTilt also get the exit answer;
    // their result is then dropped.
    const float graph_tilt_deg = GraphTilt(ParseNumber(tilt_text));
    if (Upper(tilt_text) == "X") {
      // The graph's window would otherwise stay in force for whatever is drawn next.
      console.SetWorldWindow(1, 1, 640, 480);
      return;
    }
    // Earlier curves stay on the screen, but the legend holds the values of the latest one alone.
    PrintCurveLegend(console, state.ant1.name, graph_tilt_deg, state.ant_height_ft);
    DrawCurve(console, CoverageCurve(state.ant1.vert_field, state.ant1.vert_ref,
                                     state.ant_height_ft, graph_tilt_deg));
  }
}

}  // namespace lobemap
