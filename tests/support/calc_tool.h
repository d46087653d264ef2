#pragma once
// lobemap-calc called in the test's process: its exit status and what it printed, the lines of
// a text, and the directional antenna file the tool tests work on.

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "model/msi_format.h"
#include "support/file_bytes.h"
#include "tools/calc_command.h"
#include "tools/pattern_convert.h"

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

// The panel fixture (a 65 degree panel, 17.1 dB) as an antenna file at `to`.
inline void WritePanelAntenna(const std::filesystem::path& to) {
  const std::string panel = std::string(LOBEMAP_FIXTURES) + "/msi/panel_t6.msi";
  tools::WriteAntennaFigures(
      tools::AntennaFromMsi(ParseMsi(ReadBytes(panel), panel), std::nullopt, "p"), to.string());
}

}  // namespace lobemap::testing
