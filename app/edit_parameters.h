#pragma once
// The parameter form behind F1: spacing, feed phase of antenna 2 and frequency.

#include "console/console.h"
#include "program/program_state.h"

namespace lobemap {

void EditParameters(ProgramState& state, Console& console);

}  // namespace lobemap
