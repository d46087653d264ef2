/*
 * Collects the stored field, antenna names, orientations and settings into the record to save,
 * with its own copy of the description.
 */
#include "program/program_state.h"

#include <string>

#include "model/classic_run.h"

namespace lobemap {

SavedResult SavedResultOf(const ProgramState& state, std::string_view description) {
  return ResultToSave(std::string(description), state.result_field, state.ant1.name,
                      state.orientation1, state.ant2.name, state.azimuth2, state.settings);
}

}  // namespace lobemap
