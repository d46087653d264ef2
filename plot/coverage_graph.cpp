#include "plot/coverage_graph.h"

namespace lobemap {

void DrawCoverageGraph(const ProgramState&, Console&) {}

}  // namespace lobemap
