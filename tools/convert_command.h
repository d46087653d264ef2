#pragma once
// lobemap-convert: a planning-tool pattern (.msi, .pln) to an antenna file (.ANT) and back,
// the direction chosen by the two file names' extensions or by --from and --to.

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
// "-" reads all of `in` (std::cin without it) and is called standard input in messages.
MsiPattern ReadPattern(const std::string& path, std::istream& in);
MsiPattern ReadPattern(const std::string& path);
// An antenna file loaded as the program loads antenna 1, with the same statuses.
LoadedAntenna LoadAntenna(const std::string& path, std::istream& in);
LoadedAntenna LoadAntenna(const std::string& path);

struct ConvertOptions {
  std::string input;                               // a file, or "-" for standard input
  std::string output;                              // a file, or "-" for standard output
  PatternFileKind from = PatternFileKind::kOther;  // by --from or the extension
  PatternFileKind to = PatternFileKind::kOther;    // by --to or the extension
  std::optional<GainUnit> unit;                    // --dbi, --dbd: the unit wanted
  std::string vertical_from;                       // --vertical-from: an antenna file or a pattern
};

// Converts one file. Throws ToolError: bad input (status 2) with "FILE:LINE: ..." for a
// malformed pattern or antenna file, failure (status 1) for a file that cannot be read or
// written. Nothing is left at the output path when it fails. "-" reads `in` or writes `out`.
void ConvertPatternFile(const ConvertOptions& options, std::istream& in, std::ostream& out);

// The whole tool: arguments, conversion, messages; returns the exit status.
int RunConvert(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace lobemap::tools
