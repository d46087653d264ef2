#pragma once
// The array written as one antenna in the planning tools' pattern format.

#include <string>

#include "model/array_site.h"
#include "model/msi_format.h"

namespace lobemap {

// The array as a pattern about its main direction, the maximum over the whole sphere
// (FindArrayPeak): HORIZONTAL 360 at every degree clockwise from its bearing, on the cone of
// its elevation, so that the row at 0 is the maximum; VERTICAL 360 at every degree in the
// vertical plane through its bearing; GAIN the maximum, in the array's unit. Attenuations stop
// at 100 dB. A comment gives the bearing and elevation of the main direction.
MsiPattern ArrayAsMsi(const Array& array, const std::string& name);

}  // namespace lobemap
