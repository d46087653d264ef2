#include "tools/run_tool.h"

#include <cerrno>
#include <filesystem>
#include <ostream>

#include "engine/output_file.h"
#include "files/error_words.h"
#include "frontend/cli/command_line.h"

namespace lobemap::tools {

using namespace lobemap::engine;

std::optional<int> ParseToolArguments(CLI::App& app, const std::vector<std::string>& args,
                                      std::ostream& out) {
  try {
    return cli::Parse(app, args, out);
  } catch (const cli::BadCall& e) {
    throw BadCall(e.what());
  }
}

int RunTool(std::string_view name, const std::vector<std::string>& args, std::ostream& out,
            std::ostream& err, const std::function<int()>& work) {
  try {
    const int status = work();
    // What went to standard output must have arrived: a full disk or a closed pipe is a failure.
    errno = 0;
    out.flush();
    CheckStandardOutput(out, errno);
    return status;
  } catch (const ToolError& e) {
    err << name << ": " << e.what() << "\n";
    if (e.status() == kExitBadInput && args.size() < 2) err << "(" << name << " --help)\n";
    return e.status();
  } catch (const std::filesystem::filesystem_error& e) {
    // The library's message ("filesystem error: status: Too many levels ...") in plain words.
    err << name << ": " << e.path1().string() << ": " << ErrorWords(e.code().value()) << "\n";
    return kExitFailure;
  } catch (const std::exception& e) {
    err << name << ": " << e.what() << "\n";
    return kExitFailure;
  }
}

}  // namespace lobemap::tools
