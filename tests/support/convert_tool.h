#pragma once
// lobemap-convert called in the test's process: its exit status and what it printed.

#include <string>
#include <vector>

#include "support/tool_run.h"
#include "tools/convert_command.h"

namespace lobemap::testing {

inline ToolRun RunConvertTool(const std::vector<std::string>& args) {
  return RunToolIn(tools::RunConvert, args);
}

}  // namespace lobemap::testing
