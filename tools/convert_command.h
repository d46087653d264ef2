#pragma once
// lobemap-convert: a planning-tool pattern (.msi, .pln) to an antenna file (.ANT), an antenna
// file to a pattern, or a pattern to the other pattern extension, the direction chosen by the
// file names' extensions; many files at once into a folder.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "model/msi_format.h"
#include "model/pattern_convert.h"
#include "tools/pattern_convert.h"

namespace lobemap::tools {

// A pattern file (.msi, .pln) read whole. Throws ToolError: failure (status 1) when it cannot
// be read, bad input (status 2) with "FILE:LINE: ..." when it is malformed.
MsiPattern ReadPattern(const std::string& path);
// An antenna file loaded as the program loads antenna 1, with the same statuses.
LoadedAntenna LoadAntenna(const std::string& path);

struct ConvertOptions {
  std::vector<std::string> inputs;  // one with OUT, any number with -d
  std::string output;               // OUT: a file, or a folder to convert into
  std::string dir;                  // -d: the folder to convert into
  ConvertSettings settings;         // --dbi, --dbd, --vertical-zenith, --vertical-horizon
  std::string vertical_from;        // --vertical-from: an antenna file or a pattern
};

// Reads the options after the program name. Throws ToolError (bad input) for a wrong call.
ConvertOptions ParseConvertArguments(const std::vector<std::string>& args);

// The whole tool: arguments, conversions, messages; returns the exit status. Warnings go to
// `err` as "lobemap-convert: FILE: warning: ...", the names chosen in a folder to `out` as
// "IN -> OUT".
int RunConvert(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

std::string ConvertHelp();

}  // namespace lobemap::tools
