#pragma once
// An antenna file (.ANT) as the array engine reads it: the horizontal figures filled in to
// whole degrees as the program fills them (field values) and taken as the antenna's gains at
// its horizon; the vertical section relative to its horizon figure, as the program's tilt uses
// it, completed round the circle.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "model/antenna_pattern.h"
#include "model/array_pattern.h"
#include "model/diagram_arrays.h"

namespace lobemap {

using AntennaVerticalFigures = std::array<float, kVerticalFigures>;  // 21 above to 23 below

// From the figures as the program loads them for antenna 1: `field` at every whole degree
// (10 is 0 dB), `vertical` the 45 figures in dB when the file has a vertical section. In
// front, the vertical cut starts from the horizontal cut's level straight ahead, so that both
// cuts agree there, and holds its end figures beyond the section; behind, it is the front
// lowered by the horizontal cut's front-to-back, since the file holds nothing behind.
AntennaPattern PatternFromAntennaFigures(std::string name, const AzimuthArray& field,
                                         const std::optional<AntennaVerticalFigures>& vertical,
                                         GainUnit unit);

// From a file's bytes, read as the program reads antenna 1 (a section of figures all 0 dB is
// no section; the name as the file holds it, in code page 437). Throws std::invalid_argument for a
// file of fewer than 37 horizontal figures; raises the program's numbered error for a figure it
// cannot read.
AntennaPattern PatternFromAntennaBytes(std::string_view bytes, GainUnit unit);

}  // namespace lobemap
