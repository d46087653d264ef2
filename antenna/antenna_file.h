#pragma once
// Antenna data files opened by name through the console's file channel, read into patterns and
// written from saved results by the model's rules.

#include <string_view>

#include "console/console.h"
#include "model/antenna_pattern.h"
#include "model/saved_result.h"  // DescriptionLine
#include "program/program_state.h"

namespace lobemap {

// Opens, reads and closes the file. Raises the file's or the reader's numbered error.
Pattern ReadAntennaPattern(Console& console, std::string_view file_name, PatternParts parts);

// Reads a file into antenna 1 (name, horizontal figures, vertical figures) or antenna 2 (name
// and horizontal figures) of the state, as they stand in the file.
void ReadAntennaFile(ProgramState& state, Console& console, std::string_view file_name,
                     int antenna);

// Writes result_field and the header lines as an antenna file.
void WriteAntennaFile(const ProgramState& state, Console& console, std::string_view file_name,
                      std::string_view description);

}  // namespace lobemap
