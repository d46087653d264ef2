#include "plot/polar_frame.h"

namespace lobemap {

void DrawPolarFrame(const ProgramState&, Console&) {}
float SpacingFeet(float, float) { return 0; }

}  // namespace lobemap
