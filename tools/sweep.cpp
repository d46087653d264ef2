/*
 * Expands FIRST:LAST:STEP texts into lists of values, computes the combined field for each pair of
 * spacing and phase, and formats the results. ParseSweep produces the lists, RunSweep turns two of
 * them into rows, and SweepTable and SweepCsv print the same rows for reading or for import.
 */
#include "tools/sweep.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "console/text_functions.h"
#include "model/phasor_sum.h"
#include "tools/diagram_report.h"
#include "tools/physical_model.h"
#include "tools/tool_error.h"

namespace lobemap::tools {
namespace {

// The limit for one range, not for the pairs of two. The message in ParseSweep spells the number
// out and must change with it.
constexpr std::size_t kMostSettings = 100000;

// The whole text must be a number, fractions included: "1.5" passes, "1.5x" does not. from_chars
// takes no leading plus, so it is removed first; it does accept "inf" and "nan", which the finite
// check refuses.
std::optional<double> WholeNumber(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() ||
      !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::string Setting(float value) {
  return Trim(CsvNumber(value));
}

std::string Level(const std::optional<float>& level) {
  return level ? CsvLevel(*level) : std::string("-Inf");
}

}  // namespace

bool IsSweep(const std::string& text) {
  return text.find(':') != std::string::npos;
}

SweepRange ParseSweep(const std::string& option, const std::string& text) {
  // Only builds the error; each caller throws it.
  const auto bad = [&](const std::string& why) {
    return ToolError(kExitBadInput, option + " " + text + ": " + why);
  };
  const auto first_colon = text.find(':');
  // Without any colon, first_colon + 1 wraps round to 0, this search finds nothing either, and the
  // text is refused below.
  const auto second_colon = text.find(':', first_colon + 1);
  if (second_colon == std::string::npos || text.find(':', second_colon + 1) != std::string::npos) {
    throw bad("a range is FIRST:LAST:STEP");
  }
  const auto first = WholeNumber(std::string_view(text).substr(0, first_colon));
  const auto last =
      WholeNumber(std::string_view(text).substr(first_colon + 1, second_colon - first_colon - 1));
  const auto step = WholeNumber(std::string_view(text).substr(second_colon + 1));
  if (!first || !last || !step) throw bad("FIRST, LAST and STEP must be numbers");
  if (*step == 0) throw bad("the step must not be 0");
  // Negative when STEP points the wrong way: 0:10:-5 gives -2 and is refused, while 10:0:-5 gives
  // 2 and yields 10, 5, 0. Equal ends give a single value.
  const double steps = (*last - *first) / *step;
  if (steps < 0) throw bad("the step leads away from LAST");
  // A small allowance, so that 0:1:0.1 reaches 1 although 0.1 is not exact.
  const double count = std::floor(steps + 1e-9) + 1;
  // Checked while the count is still a double, since converting one too large for size_t is
  // undefined.
  if (count > static_cast<double>(kMostSettings)) throw bad("more than 100000 settings");
  SweepRange range;
  for (std::size_t k = 0; k < static_cast<std::size_t>(count); ++k) {
    // Each value is worked out from FIRST rather than added to the one before, so rounding errors
    // do not build up. LAST is reached only if the steps fit: 0:1:0.4 ends at 0.8.
    range.values.push_back(static_cast<float>(*first + static_cast<double>(k) * *step));
  }
  return range;
}

std::vector<SweepRow> RunSweep(const ProgramState& state, const std::vector<float>& spacings,
                               const std::vector<float>& phases, bool physical) {
  std::vector<SweepRow> rows;
  for (float spacing : spacings) {
    // The phase changes fastest: two spacings and three phases give six rows, the first three at
    // the first spacing. An empty list gives no rows.
    for (float phase : phases) {
      const CombinedField sum = physical ? ComputePhysicalField(state.ant1_field, state.ant2_field,
                                                                spacing, phase, state.freq_mhz)
                                         : ComputeCombinedField(state.ant1_field, state.ant2_field,
                                                                spacing, phase, state.freq_mhz);
      SweepRow row;
      row.spacing_deg = spacing;
      row.phase2_deg = phase;
      row.max_db = LevelDb(sum.max_field, state.split_step);
      // Turns a field index into an azimuth, so index 90 reads 270.
      row.max_azimuth = 360.0f - sum.max_az;
      row.null_db = LevelDb(sum.min_field, state.split_step);
      row.null_azimuth = 360.0f - sum.min_az;
      rows.push_back(row);
    }
  }
  return rows;
}

std::string SweepTable(const std::vector<SweepRow>& rows) {
  std::string out = " spacing    phase   max dB   max az  null dB  null az\n";
  char line[128];
  for (const SweepRow& r : rows) {
    // The widths match the heading's columns. A longer text widens its column, and snprintf cuts
    // the line at the buffer's size.
    std::snprintf(line, sizeof line, "%8s %8s %8s %8s %8s %8s\n", Setting(r.spacing_deg).c_str(),
                  Setting(r.phase2_deg).c_str(), Level(r.max_db).c_str(),
                  Setting(r.max_azimuth).c_str(), Level(r.null_db).c_str(),
                  Setting(r.null_azimuth).c_str());
    out += line;
  }
  return out;
}

std::string SweepCsv(const std::vector<SweepRow>& rows) {
  std::string out = "spacing,phase,max_db,max_azimuth,null_db,null_azimuth\n";
  for (const SweepRow& r : rows) {
    // A missing level leaves its field empty here, where the table prints -Inf; the commas stay,
    // so the columns keep their places.
    out += Setting(r.spacing_deg) + "," + Setting(r.phase2_deg) + "," +
           (r.max_db ? CsvLevel(*r.max_db) : std::string()) + "," + Setting(r.max_azimuth) + "," +
           (r.null_db ? CsvLevel(*r.null_db) : std::string()) + "," + Setting(r.null_azimuth) +
           "\n";
  }
  return out;
}

}  // namespace lobemap::tools
