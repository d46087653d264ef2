#pragma once
// A failure of a command-line tool: the message it prints and the exit status it ends with.

#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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

// Runs a tool's work: --help (or -h) anywhere prints `help` and returns 0; otherwise the
// result of `work`, or the status of a ToolError after "NAME: message" on `err`.
int RunTool(std::string_view name, const std::vector<std::string>& args, const std::string& help,
            const std::function<int()>& work, std::ostream& out, std::ostream& err);

}  // namespace lobemap::tools
