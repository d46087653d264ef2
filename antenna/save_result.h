#pragma once
// The save dialog behind F6: result_field written as an antenna file.

#include "console/console.h"
#include "program/program_state.h"

namespace lobemap {

void SaveResult(ProgramState& state, Console& console);

}  // namespace lobemap
