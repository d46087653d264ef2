#pragma once
// lobemap-convert: a planning-tool pattern (.msi, .pln) to an antenna file (.ANT), an antenna
// file to a pattern, or a pattern to the other pattern extension, the direction chosen by the
// file names' extensions or by --from and --to; many files at once into a folder.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/pattern_convert.h"
#include "model/msi_format.h"
#include "model/pattern_convert.h"

namespace lobemap::tools {

// The command lines are written on the engine's names.
using namespace lobemap::engine;

struct ConvertOptions {
  std::vector<std::string> inputs;  // one with OUT ("-": standard input), any number with -d
  std::string output;  // OUT: a file ("-": standard output), or a folder to convert into
  std::optional<PatternFileKind> from;  // --from: IN's format, in place of its extension
  std::optional<PatternFileKind> to;    // --to: OUT's format
  std::string dir;                      // -d: the folder to convert into
  bool force = false;         // --force: into a folder, replace the conversions of other sources
  ConvertSettings settings;   // --dbi, --dbd, --vertical-zenith, --vertical-horizon
  std::string vertical_from;  // --vertical-from: an antenna file or a pattern
  std::string polarization;   // --polarization: written in place of the source's
};

// The whole tool: arguments, conversions, messages; returns the exit status. Warnings go to
// `err` as "lobemap-convert: FILE: warning: ...", the names chosen in a folder to `out` as
// "IN -> OUT".
int RunConvert(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

std::string ConvertHelp();

}  // namespace lobemap::tools
