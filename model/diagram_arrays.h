#pragma once
// The two shapes every diagram of the program takes: one value per whole degree of azimuth, and
// one per tenth of a degree of the vertical section.

#include <array>

namespace lobemap {

using AzimuthArray = std::array<float, 361>;   // one value per whole degree, 0 to 360
using VerticalArray = std::array<float, 441>;  // one per tenth of a degree, 210 on the axis

}  // namespace lobemap
