#pragma once
// Antenna patterns for the array engine, read at their own resolution through the readers
// that lobemap-convert uses: planning-tool patterns (.msi, .pln) and antenna files (.ANT).

#include <optional>
#include <string>
#include <vector>

#include "engine/pattern_convert.h"
#include "model/array_pattern.h"
#include "model/pattern_convert.h"

namespace lobemap::engine {

// An antenna file as the program loads it, read as model/array_antenna_file.h says. The gain
// unit is the one the file notes, or `unit` for a file that notes none.
AntennaPattern PatternFromAntenna(const LoadedAntenna& antenna, GainUnit unit);

// By the file's extension: .msi and .pln as patterns, anything else as an antenna file. A
// pattern is read as lobemap-convert reads it: its VERTICAL block counted from the horizon
// (from the zenith when `reference` says so, or, without it, when its shape shows it), every
// row at its own angle and the electrical tilt left where the file puts it. What the reading
// finds worth knowing is added to `warnings` as "FILE: warning: ..." lines.
// Throws ToolError: status 1 for a file that cannot be read, 2 for one that is malformed.
AntennaPattern LoadPatternFile(const std::string& path, GainUnit unit,
                               std::optional<VerticalReference> reference,
                               std::vector<std::string>& warnings);

}  // namespace lobemap::engine
