#pragma once
// A look at an antenna file before the tools compute with it: the program reads a figure that
// is not a number as 0 without a word, so a pattern file or a text file given in place of an
// antenna file would give a diagram of nothing. The tools refuse it, naming the line.

#include <string>
#include <string_view>

namespace lobemap::engine {

// Throws ToolError (bad input): "FILE: not an antenna file: line 2 ("MAKE Acme") is not a
// number", where one of the 37 horizontal figures after the name is not a number as the
// program reads one. Lines the program reads by its item rules rather than line by line (a
// double quote, a name with a comma) are left to the program.
void CheckAntennaFigures(const std::string& path, std::string_view bytes);

}  // namespace lobemap::engine
