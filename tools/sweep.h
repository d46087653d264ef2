#pragma once
// Sweeps of spacing and feed phase: for every setting, the maximum gain and the deepest null
// with their azimuths, so that the phase that puts the null where it is wanted can be picked.

#include <optional>
#include <string>
#include <vector>

#include "console/program_state.h"

namespace lobemap::tools {

// A range written FIRST:LAST:STEP, LAST included when the steps reach it.
struct SweepRange {
  std::vector<float> values;
};

// Whether a value is written as a range (it holds a colon).
bool IsSweep(const std::string& text);
// Throws ToolError (bad input) for a malformed range, a zero step, a step away from LAST, or
// more than 100000 settings.
SweepRange ParseSweep(const std::string& option, const std::string& text);

struct SweepRow {
  float spacing_deg = 0;
  float phase2_deg = 0;
  std::optional<float> max_db;  // none where the field has no level
  float max_azimuth = 0;        // reported azimuth, 360 - index
  std::optional<float> null_db;
  float null_azimuth = 0;
};

// Every spacing with every phase (spacing the outer loop), on the loaded antennas.
std::vector<SweepRow> RunSweep(const ProgramState& state, const std::vector<float>& spacings,
                               const std::vector<float>& phases, bool physical);

std::string SweepTable(const std::vector<SweepRow>& rows);
std::string SweepCsv(const std::vector<SweepRow>& rows);

}  // namespace lobemap::tools
