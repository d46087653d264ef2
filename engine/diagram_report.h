#pragma once
// What the tools print about a diagram: its maximum and deepest null as the panel reports
// them, and a table of every computed degree.

#include <array>
#include <string>

#include "model/diagram_arrays.h"

namespace lobemap::engine {

// The largest and the smallest value and the first index of each.
struct Extremes {
  float max_field = 0;
  float max_az = 0;
  float min_field = 0;
  float min_az = 0;
};

// Over the indices 0, step, 2 step, ... up to 360; the first index wins a tie.
Extremes FindExtremes(const AzimuthArray& field, int step);
// The same over the directions the vertical diagram covers: the even indices 0 to 20 (below
// the axis) and 340 to 360 (above it).
Extremes FindVerticalExtremes(const AzimuthArray& field);

// The panel's four report lines in UTF-8: "Max gain:" with the level and "dB", "      AZ:"
// with the reported azimuth (360 - index) and the degree sign, and the same for the null.
std::array<std::string, 4> ReportLines(float max_field, float max_az, float min_field, float min_az,
                                       float split_step);

enum class DiagramKind { kHorizontal, kVertical };

// The vertical diagram's index as an elevation, degrees up from antenna 1's axis: index i is
// i degrees below it (up to 21), 360 - i i degrees above; 0 and 360 straight ahead.
int IndexElevation(std::size_t index);

// One CSV row per computed index: index, reported azimuth (360 - index, the classic screen's
// counter-clockwise azimuth) or for the vertical diagram the elevation (IndexElevation), field
// value, level with the split (empty where the field has no level). A header line first,
// "index,azimuth,field,level_dBi" with the levels' unit ("dB" when neither file states one);
// lines end in "\n".
std::string DiagramCsv(const AzimuthArray& field, int step, float split_step, DiagramKind kind,
                       const std::string& unit);

// The line after the vertical report: the maximum and the deepest null as elevations.
std::string VerticalExtremesLine(const Extremes& e);

}  // namespace lobemap::engine
