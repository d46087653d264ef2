#pragma once
// A combined diagram saved as an antenna file: its description, the 37 figures in dB, and
// header lines that say how it was made. The bytes are the file's whole content.

#include <string>
#include <string_view>

#include "model/diagram_arrays.h"

namespace lobemap {

struct SavedResult {
  std::string description;  // as typed, code page 437
  AzimuthArray field{};     // the entries 0, 10, ..., 360 are written
  std::string ant1_name;
  float azimuth1 = 0;
  float tilt_deg = 0;
  std::string ant2_name;
  float azimuth2 = 0;
  float spacing_deg = 0;
  float delay_deg = 0;  // antenna 1's feed phase
};

// The file's bytes, lines ended by carriage return and line feed. An entry of 0 or below has
// no dB figure and repeats the one before it. Raises 5 for a field value too small for a level.
std::string SavedResultBytes(const SavedResult& result);

// The first line of a saved file: the description as typed, or between double quotes when a
// comma or a leading double quote in it would not read back as one name.
std::string DescriptionLine(std::string_view description);

}  // namespace lobemap
