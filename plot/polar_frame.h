#pragma once
// The polar frame, the information panel and the key legend.

#include "app/program_state.h"
#include "console/console.h"

namespace lobemap {

void DrawPolarFrame(const ProgramState& state, Console& console);

// The antenna spacing in feet as the panel shows it: spacing / (freq x 360) x 936.
float SpacingFeet(float spacing_deg, float freq_mhz);

}  // namespace lobemap
