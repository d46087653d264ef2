#pragma once
// The one record through which all actions of the program communicate. Every field has its
// start value here; the start-up sequence then sets the ones that differ.

#include <string>

#include "model/array_result.h"
#include "model/diagram_arrays.h"
#include "model/loaded_antenna.h"
#include "model/saved_result.h"

namespace lobemap {

struct ProgramState {
  std::string title;
  Antenna1 ant1;
  Orientation orientation1;
  Antenna2 ant2;
  ArraySettings settings{0, 0, 0, 0, 0};  // all 0 until start-up sets them
  float phasor2_re = 0;
  float phasor2_im = 0;
  float power1_pct = 0;
  float power2_pct = 0;
  float field_mag = 0;
  float az = 0;
  float azimuth2 = 0;
  float text_color = 0;
  AzimuthArray result_field{};
  float grid_color = 0;
  float ant_height_ft = 0;
  float init_index = 0;
  std::string key_code;
  std::string entry_text;
  short error_number = 0;
};

// The state's values as the model takes them, and the model's results put back.
// result_field with the antennas and settings of its header lines.
SavedResult SavedResultOf(const ProgramState& state, std::string_view description);

}  // namespace lobemap
