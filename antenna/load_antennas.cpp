#include "antenna/load_antennas.h"

namespace lobemap {

void LoadAntennas(ProgramState&, Console&) {}

}  // namespace lobemap
