#include "console/program_state.h"

namespace lobemap {

Antenna1 Antenna1Of(const ProgramState& state) {
  return {state.ant1_name, state.ant1_field, state.vert_field, state.vert_ref};
}

void Store(ProgramState& state, const Antenna1& antenna) {
  state.ant1_name = antenna.name;
  state.ant1_field = antenna.field;
  state.vert_field = antenna.vert_field;
  state.vert_ref = antenna.vert_ref;
}

Antenna2 Antenna2Of(const ProgramState& state) {
  return {state.ant2_name, state.ant2_field};
}

void Store(ProgramState& state, const Antenna2& antenna) {
  state.ant2_name = antenna.name;
  state.ant2_field = antenna.field;
}

SavedResult SavedResultOf(const ProgramState& state, std::string_view description) {
  SavedResult result;
  result.description = description;
  result.field = state.result_field;
  result.ant1_name = state.ant1_name;
  result.azimuth1 = state.azimuth1;
  result.tilt_deg = state.tilt_deg;
  result.ant2_name = state.ant2_name;
  result.azimuth2 = state.azimuth2;
  result.spacing_deg = state.settings.spacing_deg;
  result.delay_deg = state.settings.phase1_deg;
  return result;
}

}  // namespace lobemap
