/*
 * Combines two prepared antenna fields into one diagram, then words its maximum and deepest null
 * as the panel's four lines.
 */
#include "model/array_result.h"

#include <optional>

#include "model/number_format.h"

namespace lobemap {

namespace {

// The number picture and the text for a missing level are both six characters wide, so that "dB"
// keeps its column.
std::string LevelLine(const char* label, float field, float split_step) {
  const std::optional<float> level = LevelDb(field, split_step);
  return std::string(label) + (level ? FormatUsing("####.#", *level) : std::string("  -Inf")) +
         "dB";
}

// The index runs against the printed azimuth: 90 prints as 270, and 0 as 360.
std::string AzimuthLine(float index) {
  return "      AZ:" + FormatFree(360.0f - index) + " \xF8";
}

}  // namespace

// Both feed phases keep the 0 of their member defaults.
ArraySettings StartSettings() {
  ArraySettings settings;
  settings.spacing_deg = 180;
  settings.freq_mhz = 875;
  settings.split_step = 1;
  return settings;
}

ReportLines Report(float max_field, float max_az, float min_field, float min_az, float split_step) {
  return {LevelLine("Max gain:", max_field, split_step), AzimuthLine(max_az),
          LevelLine("Max null:", min_field, split_step), AzimuthLine(min_az)};
}

ArrayResult CombineAntennas(const AzimuthArray& ant1_field, const AzimuthArray& ant2_field,
                            const ArraySettings& settings) {
  ArrayResult result;
  result.sum = ComputeCombinedField(ant1_field, ant2_field, settings.spacing_deg,
                                    settings.phase2_deg, settings.freq_mhz);
  const CombinedField& sum = result.sum;
  // The split enters only here, in the printed levels; the field values in the sum are worked out
  // without it.
  result.report = Report(sum.max_field, sum.max_az, sum.min_field, sum.min_az, settings.split_step);
  return result;
}

}  // namespace lobemap
