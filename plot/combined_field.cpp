#include "plot/combined_field.h"

namespace lobemap {

void PlotCombinedField(ProgramState&, Console&) {}

}  // namespace lobemap
