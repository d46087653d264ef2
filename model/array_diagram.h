#pragma once
// The array's diagrams and what is read off them: the horizontal diagram at an elevation, the
// vertical diagram in the vertical plane of a bearing, an azimuth x elevation grid, and for a
// diagram its maximum, deepest null, half-power beam width and front-to-back ratio.

#include <functional>
#include <optional>
#include <vector>

#include "model/array_site.h"

namespace lobemap {

// Levels in dB of the array's unit at angles 0, step, 2 step, ... below 360.
// Horizontal: the angle is the bearing. Vertical: the angle is taken as pattern files take it,
// 0 the horizon towards the bearing, 90 straight down, 180 the horizon behind, 270 straight up.
struct Diagram {
  double step = 1;
  std::vector<double> angles;
  std::vector<double> levels;  // dB; -infinity in an exact null
};

// Throws ArraySiteError for a step that is not between 0.1 and 90 degrees or does not go into
// 360 a whole number of times. The directions are spread over `threads` threads; the levels
// are the same on any number. Every figure printed of them (to two decimals, and the figures of
// FiguresOf) is that of Array::GainDb direction by direction.
Diagram HorizontalDiagram(const Array& array, double elevation_deg, double step_deg,
                          unsigned threads = 1);
Diagram VerticalDiagram(const Array& array, double bearing_deg, double step_deg,
                        unsigned threads = 1);

// What a diagram is worked out in besides its own angles and levels, kept by a caller that
// draws many diagrams of one step (the design search, a setting after another): the diagram
// drawn into `out` with them, on the calling thread, allocates nothing once `out` and the
// buffers have grown to its size. The levels are those of HorizontalDiagram.
struct DiagramBuffers {
  std::vector<double> bearings;
  std::vector<double> elevations;
  std::vector<double> bounds;
};
void HorizontalDiagramInto(const Array& array, double elevation_deg, double step_deg,
                           DiagramBuffers& buffers, Diagram& out);

// The direction of a vertical-diagram angle as a bearing and an elevation.
struct Direction {
  double bearing = 0;
  double elevation = 0;
};
Direction VerticalAngleDirection(double bearing_deg, double angle_deg);

struct DiagramFigures {
  double max_level = 0;  // and the first angle that reaches it
  double max_angle = 0;
  double null_level = 0;  // the lowest level and its first angle
  double null_angle = 0;
  // The width between the points 3.01 dB below the maximum on either side of it (found by the
  // straight line between samples); none when the diagram stays above that level all round.
  std::optional<double> beam_width;
  // The maximum over the level opposite it (angle + 180), dB; with a sector, over the highest
  // level within half the sector of that opposite angle (the worst case behind).
  double front_to_back = 0;
  double front_to_back_sector = 0;  // degrees; 0: the opposite sample alone
};
// Throws ArraySiteError for a sector that is not between 0 and 360 degrees.
DiagramFigures FiguresOf(const Diagram& diagram, double fb_sector_deg = 0);

// What the tools report of a site: the horizontal diagram at an elevation, the vertical one at
// a bearing (by default that of the horizontal maximum), and the figures of both.
struct ArrayAnalysis {
  Diagram horizontal;
  DiagramFigures horizontal_figures;
  double vertical_bearing = 0;
  Diagram vertical;
  DiagramFigures vertical_figures;
};
ArrayAnalysis AnalyseArray(const Array& array, double elevation_deg, double step_deg,
                           std::optional<double> vertical_bearing_deg = std::nullopt,
                           unsigned threads = 1, double fb_sector_deg = 0);

// Levels at every bearing step (columns) for every elevation from -90 to 90 (rows).
struct GridAxes {
  std::vector<double> bearings;
  std::vector<double> elevations;
};
GridAxes GridAxesOf(double step_deg);  // throws as the diagrams do
// The levels of row `row` (at elevations[row]) into `levels`, one for each bearing.
void GridRow(const Array& array, const GridAxes& axes, std::size_t row,
             std::vector<double>& levels);

// `each_row`, when given, is called before every row, from the thread that computes it (a caller's
// point to stop long work by throwing).
struct Grid {
  std::vector<double> bearings;
  std::vector<double> elevations;
  std::vector<std::vector<double>> levels;  // [elevation][bearing]
};
Grid AzimuthElevationGrid(const Array& array, double step_deg, unsigned threads = 1,
                          const std::function<void()>& each_row = {});

}  // namespace lobemap
