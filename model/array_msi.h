#pragma once
// The array written as one antenna in the planning tools' pattern format.

#include <string>

#include "model/array_site.h"
#include "model/msi_format.h"

namespace lobemap {

// The array as a pattern: the direction of its maximum found from the horizontal diagram at
// `elevation_deg` and the vertical diagram through that bearing; HORIZONTAL 360 at every degree
// clockwise from that bearing, on the cone of the maximum's elevation; VERTICAL 360 at every
// degree in the vertical plane through it; GAIN the maximum, in the array's unit. Attenuations
// stop at 100 dB. A comment line gives the bearing and elevation of the main direction.
MsiPattern ArrayAsMsi(const Array& array, double elevation_deg, const std::string& name);

}  // namespace lobemap
