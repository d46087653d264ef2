#pragma once
// lobemap-convert called in the test's process: its exit status and what it printed.

#include <sstream>
#include <string>
#include <vector>

#include "tools/convert_command.h"

namespace lobemap::testing {

struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

inline ToolRun RunConvertTool(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = tools::RunConvert(args, out, err);
  return {status, out.str(), err.str()};
}

}  // namespace lobemap::testing
