#include "antenna/save_result.h"

namespace lobemap {

void SaveResult(ProgramState&, Console&) {}

}  // namespace lobemap
