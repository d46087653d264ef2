#pragma once
// The antenna dialog behind F4: two files, their azimuths and antenna 1's tilt.

#include "console/console.h"
#include "program/program_state.h"

namespace lobemap {

void LoadAntennas(ProgramState& state, Console& console);

}  // namespace lobemap
