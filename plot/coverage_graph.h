#pragma once
// The coverage graph behind F9: level against distance from the site for one antenna height
// and the tilts typed at its prompt.

#include "console/console.h"
#include "program/program_state.h"

namespace lobemap {

void DrawCoverageGraph(const ProgramState& state, Console& console);

}  // namespace lobemap
