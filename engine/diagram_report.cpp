/*
 * Finds the strongest and weakest values of a diagram and writes diagrams out as report lines, CSV
 * rows and a sentence on the vertical plane. Fields are indexed by whole degrees from 0 to 360,
 * and an index becomes an angle only when text is made: 360 - index for an azimuth, IndexElevation
 * for an elevation.
 */
#include "engine/diagram_report.h"

#include <cstdio>

#include "model/array_result.h"
#include "model/code_page.h"
#include "model/figure_format.h"
#include "model/phasor_sum.h"

namespace lobemap::engine {
namespace {

// `first` seeds both extremes from a real value. The strict comparisons let the value visited
// earliest win a tie, so the order of visits matters.
void Consider(Extremes& e, const AzimuthArray& field, std::size_t i, bool first) {
  const float v = field[i];
  const auto index = static_cast<float>(i);
  if (first || v > e.max_field) {
    e.max_field = v;
    e.max_az = index;
  }
  if (first || v < e.min_field) {
    e.min_field = v;
    e.min_az = index;
  }
}

}  // namespace

Extremes FindExtremes(const AzimuthArray& field, int step) {
  Extremes e;
  // The step must be positive, as 0 would never leave index 0. With a step of 2, an extreme at an
  // odd index is not seen.
  for (std::size_t i = 0; i < field.size(); i += static_cast<std::size_t>(step)) {
    Consider(e, field, i, i == 0);
  }
  return e;
}

Extremes FindVerticalExtremes(const AzimuthArray& field) {
  Extremes e;
  // Only elevations within 20 degrees of straight ahead count: these indices are 0 down to -20,
  // the next loop's 20 down to 0.
  for (std::size_t i = 0; i <= 20; i += 2) Consider(e, field, i, i == 0);
  for (std::size_t i = 340; i <= 360; i += 2) Consider(e, field, i, false);
  return e;
}

std::array<std::string, 4> ReportLines(float max_field, float max_az, float min_field, float min_az,
                                       float split_step) {
  std::array<std::string, 4> lines = Report(max_field, max_az, min_field, min_az, split_step);
  for (std::string& line : lines) line = Cp437ToUtf8(line);
  return lines;
}

int IndexElevation(std::size_t index) {
  const int i = static_cast<int>(index);
  // Index 10 is -10, 180 is -180, 181 is 179 and 350 is 10; 0 and 360 are both straight ahead.
  return i <= 180 ? -i : 360 - i;
}

std::string DiagramCsv(const AzimuthArray& field, int step, float split_step, DiagramKind kind,
                       const std::string& unit) {
  const bool vertical = kind == DiagramKind::kVertical;
  std::string csv =
      std::string("index,") + (vertical ? "elevation" : "azimuth") + ",field,level_" + unit + "\n";
  for (std::size_t i = 0; i < field.size(); i += static_cast<std::size_t>(step)) {
    // A field of 0 has no level in dB; its row stays, with the last cell empty.
    const std::optional<float> level = field[i] > 0 ? LevelDb(field[i], split_step) : std::nullopt;
    const std::string angle =
        vertical ? std::to_string(IndexElevation(i)) : std::to_string(360 - i);
    csv += std::to_string(i) + "," + angle + "," + CsvNumber(static_cast<double>(field[i])) + "," +
           (level ? Level(static_cast<double>(*level)) : std::string()) + "\n";
  }
  return csv;
}

std::string VerticalExtremesLine(const Extremes& e) {
  const auto elevation = [](float index) {
    return std::to_string(IndexElevation(static_cast<std::size_t>(index)));
  };
  return "Vertical diagram: the AZ lines are elevations from antenna 1's axis; maximum at "
         "elevation " +
         elevation(e.max_az) + "\xC2\xB0, deepest null at elevation " + elevation(e.min_az) +
         "\xC2\xB0 (positive up, 0 straight ahead)";
}

}  // namespace lobemap::engine
