#pragma once
// lobemap-calc's command line: every option declared in one place, from which both the parser
// and --help come, and the checks of the values and of the options that go together.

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

// What the command line asks for, each value read and checked once.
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

// Reads the arguments after the program name into `options`. Returns 0 after printing the
// help or the version on `out`, or nothing when the tool goes on. Throws ToolError (bad input)
// for a wrong call: an unknown option, a value that is not a number, a split outside 1 to 4,
// options that do not go together.
std::optional<int> ParseCalcArguments(const std::vector<std::string>& args, CalcOptions& options,
                                      std::ostream& out);

}  // namespace lobemap::tools
