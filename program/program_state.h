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
  // What the program computes with, as the model takes and returns it.
  Antenna1 ant1;
  Orientation orientation1;
  Antenna2 ant2;
  float azimuth2 = 0;
  ArraySettings settings{0, 0, 0, 0, 0};  // all 0 until start-up sets them
  AzimuthArray result_field{};            // the field F2 and F8 leave, as F6 saves it
  float ant_height_ft = 0;                // F9's antenna height

  // What only the screen needs: the title, the colours and the panel's power figures.
  std::string title;
  float text_color = 0;
  float grid_color = 0;
  float power1_pct = 0;
  float power2_pct = 0;

  // The working values as the last action left them: the phasor sum at its last index, the
  // azimuth and fill counters one past their loops, the key and entry last read, and the
  // number of the error that ended the run.
  float phasor2_re = 0;
  float phasor2_im = 0;
  float field_mag = 0;
  float az = 0;
  float init_index = 0;
  std::string key_code;
  std::string entry_text;
  short error_number = 0;
};

// result_field as F6 saves it, with the antennas and settings of its header lines.
SavedResult SavedResultOf(const ProgramState& state, std::string_view description);

}  // namespace lobemap
