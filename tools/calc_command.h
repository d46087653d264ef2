#pragma once
// lobemap-calc: the array diagram of two antenna files without the keyboard. It runs the
// program itself on the keys F4, F1, F7 and F2 (or F8), so its numbers, its report, the file
// it saves (F6) and the screen are the program's own; or, for sweeps and the physical model,
// it calls the same computation on the antennas the program loaded.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "tools/calc_session.h"
#include "tools/sweep.h"

namespace lobemap::tools {

struct CalcOptions {
  CalcInputs inputs;  // plot and save are set by the run, from the options below
  bool vertical = false;
  bool physical = false;
  std::optional<SweepRange> spacing_sweep;
  std::optional<SweepRange> phase_sweep;
  // Each a file, or "-" for standard output.
  std::string out;  // --out: the saved result, as F6 writes it
  std::string csv;
  std::string svg;
  std::string png;
};

// The whole tool: returns the exit status (0, 1 failure, 2 bad input).
int RunCalc(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace lobemap::tools
