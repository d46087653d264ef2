#include "app/edit_parameters.h"

namespace lobemap {

void EditParameters(ProgramState&, Console&) {}

}  // namespace lobemap
