#pragma once
// A look at an antenna file before the tools compute with it: the program reads a figure that
// is not a number as 0 without a word, so a pattern file or a text file given in place of an
// antenna file would give a diagram of nothing. The tools refuse it, naming the line.

#include <optional>
#include <string>
#include <string_view>

#include "model/antenna_pattern.h"

namespace lobemap::engine {

// Throws ToolError (bad input): "FILE: not an antenna file: line 2 ("MAKE Acme") is not a
// number", where one of the 37 horizontal figures after the name is not a number as the
// program reads one. Lines the program reads by its item rules rather than line by line (a
// double quote, a name with a comma) are left to the program.
void CheckAntennaFigures(const std::string& path, std::string_view bytes);

// The warning for an antenna file that ends before the figures the program reads from it
// (`parts`): "FILE: warning: the file ends after 12 of its 37 horizontal figures; the program
// keeps its values from before for the other 25", the same for the 45 vertical figures after
// the VERTICAL marker, or "FILE: warning: the file is empty; ...". Nothing for a whole file, or
// for one that the program's reader refuses (which then says why).
std::optional<std::string> AntennaEndsEarly(const std::string& path, std::string_view bytes,
                                            PatternParts parts);

}  // namespace lobemap::engine
