#pragma once
// The antenna block of the panel (rows 20 to 26) and the tilt marker beside the frame: shown by
// the polar frame and again by the antenna dialog as it loads each antenna.

#include <string_view>

#include "console/console.h"

namespace lobemap {

// "LOBEMAP ANT 1:", its name over a cleared field, "Azimuth :" and "Tilt:" on rows 20 to 23.
void ShowAntenna1(Console& console, std::string_view name, float azimuth, float tilt_deg);
// "LOBEMAP ANT 2:" and its name over a cleared field on rows 24 and 25.
void ShowAntenna2Name(Console& console, std::string_view name);
// The same and "Azimuth :" on row 26.
void ShowAntenna2(Console& console, std::string_view name, float azimuth);

// The word "Tilt" with an arrow under it, pointing toward index 0 where the tilt acts.
void DrawTiltMarker(Console& console);

}  // namespace lobemap
