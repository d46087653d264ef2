#pragma once
// A failure that a front door reports in words: the message and the exit status a tool ends
// with (Python raises it as an exception with the same words).

#include <stdexcept>
#include <string>

#include "model/program_error.h"  // ErrorMeaning

namespace lobemap::engine {

inline constexpr int kExitFailure = 1;   // a file that cannot be read or written, a program error
inline constexpr int kExitBadInput = 2;  // bad arguments or a malformed input file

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

}  // namespace lobemap::engine
