#pragma once
// A failure of a command-line tool: the message it prints and the exit status it ends with.

#include <functional>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
}

namespace lobemap::tools {

inline constexpr int kExitFailure = 1;   // a file that cannot be read or written, a program error
inline constexpr int kExitBadInput = 2;  // bad arguments or a malformed input file

// What one of the program's error numbers means, in a few words.
std::string ErrorMeaning(int error_number);

// "PATH: file error N (meaning)", and for a path refused for what it is (75), what it is:
// "...: a character device, not a regular file".
std::string FileErrorMessage(const std::string& path, int error_number);

class ToolError : public std::runtime_error {
 public:
  ToolError(int status, const std::string& message)
      : std::runtime_error(message), status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

// A failure inside the computation, in words with the program's error number:
// "the computation fails with overflow (error 6)".
std::string ComputationFailure(int error_number);

// A wrong call: exit status 2.
ToolError BadCall(const std::string& message);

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
