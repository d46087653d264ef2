#pragma once
// lobemap-calc: the array diagram of two antenna files without the keyboard. It reads the files
// and computes through the model as the program does after the keys F4, F1, F7 and F2 (or F8),
// so its numbers, its report and the file it saves are the program's own (F6); only --png runs
// the program itself, for its screen. Sweeps and the physical model work on the same loaded
// antennas.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/ordered_work.h"
#include "engine/plot_svg.h"
#include "engine/sweep.h"
#include "model/msi_format.h"
#include "tools/calc_session.h"
#include "tools/find_command.h"

namespace lobemap::tools {

// The command lines are written on the engine's names.
using namespace lobemap::engine;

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
  PlotStyle plot;                 // how --svg draws
  unsigned threads = AllCores();  // -j: threads for a sweep or a search
  FindOptions find;               // --find and its goals and ranges
  std::optional<GainUnit> unit;   // --dbi, --dbd: the unit of both antennas' levels
};

// The whole tool: returns the exit status (0, 1 failure, 2 bad input).
// `err_is_terminal`: progress of a long search may be shown on `err`.
int RunCalc(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            bool err_is_terminal = false);

}  // namespace lobemap::tools
