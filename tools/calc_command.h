#pragma once
// lobemap-calc: the array diagram of two antenna files without the keyboard. It reads the files
// and computes through the model as the program does after the keys F4, F1, F7 and F2 (or F8),
// so its numbers, its report and the file it saves are the program's own (F6); only --png runs
// the program itself, for its screen. Sweeps and the physical model work on the same loaded
// antennas.

#include <iosfwd>
#include <string>
#include <vector>

#include "tools/calc_options.h"

namespace lobemap::tools {

// The whole tool: returns the exit status (0, 1 failure, 2 bad input).
// `err_is_terminal`: progress of a long search may be shown on `err`.
int RunCalc(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            bool err_is_terminal = false);

}  // namespace lobemap::tools
