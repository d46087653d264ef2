#pragma once
// Sweeps of spacing and feed phase: for every setting, the maximum gain and the deepest null
// with their azimuths, so that the phase that puts the null where it is wanted can be picked.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/diagram_arrays.h"

namespace lobemap::engine {

// A range written FIRST:LAST:STEP, LAST included when the steps reach it.
struct SweepRange {
  std::vector<float> values;
};

// Whether a value is written as a range (it holds a colon).
bool IsSweep(const std::string& text);
// Throws ToolError (bad input) for a malformed range, a zero step, a step away from LAST, or
// more than 100000 settings.
SweepRange ParseSweep(const std::string& option, const std::string& text);

// What stays the same over a sweep: the two antennas as loaded and turned, the frequency and
// the power split, and the model.
struct SweepArray {
  AzimuthArray ant1_field{};
  AzimuthArray ant2_field{};
  float freq_mhz = 875;
  float split_step = 1;
  bool physical = false;
};

struct SweepRow {
  float spacing_deg = 0;
  float phase2_deg = 0;
  std::optional<float> max_db;  // none where the field has no level
  float max_azimuth = 0;        // reported azimuth, 360 - index
  std::optional<float> null_db;
  float null_azimuth = 0;
};

// One setting. Raises the program's error (ProgramError) as the sum does.
SweepRow SweepSetting(const SweepArray& array, float spacing_deg, float phase2_deg);

enum class SweepFormat { kTable, kCsv };

// The header line, and one row, each ending in "\n".
std::string_view SweepHeader(SweepFormat format);
void AppendSweepRow(std::string& out, const SweepRow& row, SweepFormat format);

// Every spacing with every phase (spacing the outer loop) on `threads` threads, the header and
// then the rows handed to `write` in order, a block at a time. A setting that raises an error
// ends the sweep after the rows before it: ToolError (failure) naming the setting.
void StreamSweep(const SweepArray& array, const std::vector<float>& spacings,
                 const std::vector<float>& phases, SweepFormat format, unsigned threads,
                 const std::function<void(std::string_view)>& write);

}  // namespace lobemap::engine
