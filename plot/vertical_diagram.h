#pragma once
// The vertical diagram behind F8: antenna 1's vertical section as a trace on the polar frame.

#include "console/console.h"
#include "program/program_state.h"

namespace lobemap {

void PlotVerticalDiagram(ProgramState& state, Console& console);
// The trace drawn at every second degree as the array sum of antenna 1 alone: the magnitudes go
// into result_field at the indices drawn, the working values of the sum stay in the state.
void PlotPolarTrace(ProgramState& state, Console& console, const AzimuthArray& trace);

}  // namespace lobemap
