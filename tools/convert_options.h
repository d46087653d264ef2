#pragma once
// lobemap-convert's command line: every option declared in one place, from which both the
// parser and --help come, and the checks of the options that go together.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "tools/convert_command.h"

namespace lobemap::tools {

// Reads the arguments after the program name into `options`. Returns 0 after printing the
// help or the version on `out`, or nothing when the tool goes on. Throws ToolError (bad input)
// for a wrong call.
std::optional<int> ParseConvertArguments(const std::vector<std::string>& args,
                                         ConvertOptions& options, std::ostream& out);

}  // namespace lobemap::tools
