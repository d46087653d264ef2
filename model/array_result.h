#pragma once
// The array of the two antennas: its settings, and the combined diagram with the panel's report
// of its maximum and deepest null.

#include <array>
#include <string>

#include "model/diagram_arrays.h"
#include "model/phasor_sum.h"

namespace lobemap {

struct ArraySettings {
  float spacing_deg = 0;  // the spacing as an angle of the wavelength
  float phase1_deg = 0;   // antenna 1's feed phase: saved as the file's delay
  float phase2_deg = 0;   // antenna 2's feed phase
  float freq_mhz = 0;
  float split_step = 1;  // the power split: 1 to 4, 0 dB, 3 dB, 4.7 dB and 6 dB
};

// The array settings as start-up leaves them: 180 degrees, no feed phase, 875 MHz, 0 dB split.
ArraySettings StartSettings();

// The panel's report in code page 437, one entry per row 6 to 9: "Max gain:" with the level in
// "####.#" and "dB" ("  -Inf" in the level's slot for a field without a level), "      AZ:"
// with 360 - index in free format, a blank and the degree sign; then the same for the null.
using ReportLines = std::array<std::string, 4>;
ReportLines Report(float max_field, float max_az, float min_field, float min_az, float split_step);

struct ArrayResult {
  CombinedField sum;  // the 361 field values, the maximum and the deepest null with their indices
  ReportLines report;
};

// The combined diagram of the two prepared fields. Raises 11 for a frequency or split of 0.
ArrayResult CombineAntennas(const AzimuthArray& ant1_field, const AzimuthArray& ant2_field,
                            const ArraySettings& settings);

}  // namespace lobemap
