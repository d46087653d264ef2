#pragma once
// Antenna data files: a name, 37 horizontal gains in dB every 10 degrees, free text, the marker
// VERTICAL and up to 45 vertical gains in dB, one per degree of elevation.

#include <string>
#include <string_view>

#include "console/program_state.h"
#include "console/console.h"

namespace lobemap {

// Reads a file into antenna 1 (name, horizontal entries, vertical samples) or antenna 2 (name
// and horizontal entries).
void ReadAntennaFile(ProgramState& state, Console& console, std::string_view file_name,
                     int antenna);
// The first line of a saved file: the description as typed, or between double quotes when a
// comma or a leading double quote in it would not read back as one name.
std::string DescriptionLine(std::string_view description);

// Writes result_field and the header lines as an antenna file.
void WriteAntennaFile(const ProgramState& state, Console& console, std::string_view file_name,
                      std::string_view description);

}  // namespace lobemap
