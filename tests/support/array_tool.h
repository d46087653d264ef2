#pragma once
// lobemap-array called in the test's process: its exit status and what it printed.

#include <string>
#include <vector>

#include "support/tool_run.h"
#include "tools/array_command.h"

namespace lobemap::testing {

inline ToolRun RunArrayTool(const std::vector<std::string>& args) {
  return RunToolIn([](const auto& a, auto& out, auto& err) { return tools::RunArray(a, out, err); },
                   args);
}

}  // namespace lobemap::testing
