#pragma once
// The array search from the command line, for lobemap-array --find and lobemap-calc --find
// --array alike: the goals and limits it reads, the ranked settings it prints as --set lines
// with their figures and goals, and the same as JSON.

#include <iosfwd>
#include <string>
#include <vector>

#include "engine/array_search.h"

namespace lobemap::tools {

using namespace lobemap::engine;

struct ArrayFindRequest {
  ArrayGoals goals;
  SearchLimits limits;
  std::string json;       // FILE or "-"; empty for none
  bool progress = false;  // progress on standard error even when it is not a terminal
  bool quiet = false;     // no progress at all
};

// Runs the search on the site and prints the results on `out` (or, with json "-", the JSON
// alone). Throws ToolError (bad input) as the search refuses.
int RunArrayFind(const ArrayFindRequest& request, const SiteFile& site, unsigned threads,
                 std::ostream& out, std::ostream& err, bool err_is_terminal);

}  // namespace lobemap::tools
