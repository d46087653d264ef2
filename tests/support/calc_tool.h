#pragma once
// lobemap-calc called in the test's process: its exit status and what it printed, and the
// lines of a text.

#include <sstream>
#include <string>
#include <vector>

#include "tools/calc_command.h"

namespace lobemap::testing {

struct Calc {
  int status;
  std::string out;
  std::string err;
};

inline Calc RunCalcTool(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = tools::RunCalc(args, out, err);
  return {status, out.str(), err.str()};
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace lobemap::testing
