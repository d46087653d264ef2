#pragma once
// lobemap-calc called in the test's process: its exit status and what it printed, the lines of
// a text, and the directional antenna file the tool tests work on.

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/pattern_convert.h"
#include "model/msi_format.h"
#include "support/file_bytes.h"
#include "support/tool_run.h"
#include "tools/calc_command.h"

namespace lobemap::testing {

using Calc = ToolRun;

inline Calc RunCalcTool(const std::vector<std::string>& args) {
  return RunToolIn([](const auto& a, auto& out, auto& err) { return tools::RunCalc(a, out, err); },
                   args);
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The panel fixture (a 65 degree panel, 17.1 dB) as an antenna file at `to`, its vertical
// section about the horizon, 3 dB higher 6 degrees down than on its axis (as converters wrote a
// down-tilted pattern before the axis followed the beam).
inline void WritePanelAntenna(const std::filesystem::path& to) {
  std::filesystem::copy_file(std::string(LOBEMAP_FIXTURES) + "/antenna/panel_offaxis.ant", to,
                             std::filesystem::copy_options::overwrite_existing);
}

}  // namespace lobemap::testing
