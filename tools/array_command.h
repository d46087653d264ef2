#pragma once
// lobemap-array: the diagrams of a site of 1 to 32 antennas at their patterns' own resolution.

#include <iosfwd>
#include <string>
#include <vector>

namespace lobemap::tools {

// The whole tool: arguments, site, diagrams, outputs, messages; returns the exit status
// (0 done, 1 a file that cannot be read or written, 2 a bad command line, site or pattern).
// The search's progress goes to `err` when `err_is_terminal` (or --progress).
int RunArray(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             bool err_is_terminal = false);

}  // namespace lobemap::tools
