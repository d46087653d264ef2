#pragma once
// The vertical diagram behind F8: antenna 1's vertical section as a trace on the polar frame.

#include "console/console.h"
#include "console/program_state.h"

namespace lobemap {

void PlotVerticalDiagram(ProgramState& state, Console& console);
void PlotPolarTrace(ProgramState& state, Console& console);

}  // namespace lobemap
