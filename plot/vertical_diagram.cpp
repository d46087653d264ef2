#include "plot/vertical_diagram.h"

namespace lobemap {

void PlotVerticalDiagram(ProgramState&, Console&) {}
void PlotPolarTrace(ProgramState&, Console&) {}

}  // namespace lobemap
