/*
 * Copies the current result field and the settings it goes with out of the program state. Only the
 * first antenna has a tilt; the second's azimuth is a field of its own.
 */
#include "console/program_state.h"

namespace lobemap {

SavedResult SavedResultOf(const ProgramState& state, std::string_view description) {
  SavedResult result;
  result.description = description;
  result.field = state.result_field;
  result.ant1_name = state.ant1.name;
  result.azimuth1 = state.orientation1.azimuth;
  result.tilt_deg = state.orientation1.tilt_deg;
  result.ant2_name = state.ant2.name;
  result.azimuth2 = state.azimuth2;
  result.spacing_deg = state.settings.spacing_deg;
  result.delay_deg = state.settings.phase1_deg;
  return result;
}

}  // namespace lobemap
