#pragma once
// The horizontal array diagram behind F2: the phasor sum of the two antennas for every whole
// degree, drawn on the polar frame, with the maximum gain and the deepest null reported.

#include "console/console.h"
#include "program/program_state.h"

namespace lobemap {

void PlotCombinedField(ProgramState& state, Console& console);

}  // namespace lobemap
