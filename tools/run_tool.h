#pragma once
// How every tool reads its command line and ends: the options parsed, --help and --version
// answered, and a failure printed as "NAME: message" with its exit status.

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tool_error.h"

namespace CLI {
class App;
}

namespace lobemap::tools {

using namespace lobemap::engine;

// Reads a tool's arguments into the options declared on `app`: 0 after printing the help or
// the version on `out`, nothing when the tool goes on. Throws BadCall for a wrong call.
std::optional<int> ParseToolArguments(CLI::App& app, const std::vector<std::string>& args,
                                      std::ostream& out);

// Runs a tool's work (which reads its arguments, --help and --version among them): the
// result of `work` once `out` has taken all it was given, or the status of a ToolError after
// "NAME: message" on `err`, with a pointer to --help after a wrong call of fewer than two
// arguments.
int RunTool(std::string_view name, const std::vector<std::string>& args, std::ostream& out,
            std::ostream& err, const std::function<int()>& work);

}  // namespace lobemap::tools
