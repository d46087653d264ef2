#pragma once
// lobemap-convert: a planning-tool pattern (.msi, .pln) to an antenna file (.ANT) and back,
// the direction chosen by the two file names' extensions.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "model/msi_format.h"
#include "tools/pattern_convert.h"

namespace lobemap::tools {

enum class PatternFileKind { kMsi, kAntenna, kOther };

// By the extension, in any letter case: .msi and .pln, or .ant.
PatternFileKind KindOfPath(const std::string& path);

// A pattern file (.msi, .pln) read whole. Throws ToolError: failure (status 1) when it cannot
// be read, bad input (status 2) with "FILE:LINE: ..." when it is malformed.
MsiPattern ReadPattern(const std::string& path);
// An antenna file loaded as the program loads antenna 1, with the same statuses.
LoadedAntenna LoadAntenna(const std::string& path);

struct ConvertOptions {
  std::string input;
  std::string output;
  std::optional<GainUnit> unit;  // --dbi, --dbd: the unit wanted
  std::string vertical_from;     // --vertical-from: an antenna file or a pattern
};

// Reads the options after the program name. Throws ToolError (bad input) for a wrong call.
ConvertOptions ParseConvertArguments(const std::vector<std::string>& args);

// Converts one file. Throws ToolError: bad input (status 2) with "FILE:LINE: ..." for a
// malformed pattern or antenna file, failure (status 1) for a file that cannot be read or
// written. Nothing is left at the output path when it fails.
void ConvertPatternFile(const ConvertOptions& options);

// The whole tool: arguments, conversion, messages; returns the exit status.
int RunConvert(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

std::string ConvertHelp();

}  // namespace lobemap::tools
