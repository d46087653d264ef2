#pragma once
// A tool called in the test's process: its exit status and what it printed.

#include <iosfwd>
#include <sstream>
#include <string>
#include <vector>

namespace lobemap::testing {

struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

// `run` called as a tool's Run function (lobemap::tools::RunConvert, RunArray, RunCalc) is:
// int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err).
template <class Run>
ToolRun RunToolIn(Run run, const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = run(args, out, err);
  return {status, out.str(), err.str()};
}

}  // namespace lobemap::testing
