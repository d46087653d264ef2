#pragma once
// Antenna data files: a name, 37 horizontal gains in dB every 10 degrees, free text, the marker
// VERTICAL and up to 45 vertical gains in dB, one per degree of elevation.

#include <string>
#include <string_view>

#include "app/program_state.h"
#include "console/console.h"

namespace lobemap {

// 10 x e^(d x ln10 / 10); raises 6 (overflow) when the value leaves the single range.
float DbToField(float d);
// 10 x ln(v / 10) / ln10; raises 5 for v of 0 or below.
float FieldToDb(float v);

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
