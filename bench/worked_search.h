#pragma once
// The worked design search of the README, as the benchmarks run it in process: antenna 1
// (A.ANT) and antenna 2 (B.ANT) toward 90 degrees, a null wanted on 270 and the main lobe on 90,
// phase 0 to 360 and spacing 30 to 270. The files are those of the working directory.

#include <vector>

#include "engine/design_goals.h"
#include "engine/design_search.h"

namespace lobemap::bench {

engine::DesignArray WorkedSearchArray();
std::vector<engine::DesignGoal> WorkedSearchGoals();

}  // namespace lobemap::bench
