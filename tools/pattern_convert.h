#pragma once
// Between planning-tool patterns and antenna files. An antenna file holds gains in dB: 37
// horizontal figures at 0, 10, ..., 360 degrees and 45 vertical figures from 21 degrees above
// to 23 degrees below the horizon (one per degree), after the marker VERTICAL.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "console/program_state.h"
#include "model/msi_format.h"

namespace lobemap::tools {

inline constexpr int kVerticalAbove = 21;  // the antenna file's first vertical figure, up
inline constexpr int kVerticalBelow = 23;  // its last, down

using HorizontalFigures = std::array<float, 37>;
using VerticalFigures = std::array<float, 45>;

// What an antenna file says, as figures in dB.
struct AntennaFigures {
  std::string name;                         // code page 437, as the name line holds it
  HorizontalFigures horizontal{};           // at 0, 10, ..., 360 degrees
  std::optional<VerticalFigures> vertical;  // none: the file has no vertical section
  std::vector<std::string> notes;           // free text lines before the marker (code page 437)
};

// The planning-tool angle of vertical figure n: 339 (21 above) up to 359, then 0 to 23 below.
float VerticalAngleOfFigure(int n);

// The antenna file of a pattern: GAIN minus the attenuation at every 10 degrees and at every
// degree from 21 above to 23 below the horizon, interpolated between rows. The figures stay in
// the pattern's unit unless `unit` names the other one.
AntennaFigures AntennaFromMsi(const MsiPattern& pattern, std::optional<GainUnit> unit,
                              const std::string& source_name);

// Refuses (ToolError, bad input) figures that an antenna file cannot hold: outside -999.99 to
// 9999.99 once rounded to two decimals. The message names `path`, the line of the pattern's
// row that leads to the figure, the angle and the figure.
void CheckFiguresFit(const AntennaFigures& figures, const MsiPattern& pattern,
                     const std::string& path);

// Writes the figures as an antenna file at `path` (a path is used as given). The file appears
// only once it is complete. Raises the file error's ProgramError.
void WriteAntennaFigures(const AntennaFigures& figures, const std::string& path);

// An antenna file as the program loads it for antenna 1: the horizontal figures filled in to
// whole degrees as the program fills them (field values), and the vertical figures when it has
// a vertical section (one that is not all 0 dB, which is what a file without one reads as).
struct LoadedAntenna {
  std::string name;  // code page 437
  AzimuthArray field{};
  std::optional<VerticalFigures> vertical;
  // The unit noted in the free text by a conversion from a pattern ("Gain     : 17.10 dBi");
  // none for any other antenna file.
  std::optional<GainUnit> noted_unit;
};
// Throws ToolError (bad input) for a file with fewer than 37 horizontal figures.
LoadedAntenna LoadAntennaFile(const std::string& path);

// The pattern of a loaded antenna: HORIZONTAL at every degree, GAIN its maximum and each row
// the attenuation below it; VERTICAL from `vertical` (the attenuation below that block's
// maximum) where given, with the directions the figures do not cover 90 dB below the horizon
// figure. GAIN is in the antenna's noted unit, or in `unit` when given (converted from the
// noted unit where there is one); with neither, the GAIN line names no unit.
MsiPattern MsiFromAntenna(const LoadedAntenna& antenna,
                          const std::optional<VerticalFigures>& vertical,
                          std::optional<GainUnit> unit, const std::string& source_name);

}  // namespace lobemap::tools
