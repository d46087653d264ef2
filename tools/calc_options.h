#pragma once
// lobemap-calc's command line: every option declared in one place, from which both the parser
// and --help come, and the checks of the values and of the options that go together.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "tools/calc_command.h"

namespace lobemap::tools {

// Reads the arguments after the program name into `options`. Returns 0 after printing the
// help or the version on `out`, or nothing when the tool goes on. Throws ToolError (bad input)
// for a wrong call: an unknown option, a value that is not a number, a split outside 1 to 4,
// options that do not go together.
std::optional<int> ParseCalcArguments(const std::vector<std::string>& args, CalcOptions& options,
                                      std::ostream& out);

}  // namespace lobemap::tools
