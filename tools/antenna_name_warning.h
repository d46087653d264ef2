#pragma once
// The warning for an antenna file written under a name that the program's F4 could not load.

#include <string>

namespace lobemap::tools {

// "" when F4 can load a file of the bare name of `path`; otherwise a warning naming the file
// and the rule it breaks, for a tool to print after writing it.
std::string AntennaNameWarning(const std::string& path);

}  // namespace lobemap::tools
