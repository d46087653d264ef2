#pragma once
// The whole classic computation with plain values: two antenna patterns loaded over the
// start-up antennas, oriented, combined with the array settings, and the result as the panel
// reports it and as a saved file holds it. What the screen shows after F4, F1, F7 and F2.

#include <string>

#include "model/antenna_pattern.h"
#include "model/array_result.h"
#include "model/loaded_antenna.h"
#include "model/saved_result.h"

namespace lobemap {

struct ClassicRun {
  Antenna1 ant1;
  Orientation orientation1;  // the tilt held within 21 degrees either way
  Antenna2 ant2;
  float azimuth2 = 0;
  ArraySettings settings;
  ArrayResult result;  // empty until the antennas are combined
};

// Antenna 1 and antenna 2 loaded from their patterns in place of the start-up antennas, with
// the settings: what F4 and F1 leave. Raises the numbered error of the first step that fails,
// in the program's order.
ClassicRun LoadClassic(const Pattern& ant1, const Orientation& orientation1, const Pattern& ant2,
                       float azimuth2, const ArraySettings& settings);

// The same, then combined: what F2 shows.
ClassicRun ComputeClassic(const Pattern& ant1, const Orientation& orientation1, const Pattern& ant2,
                          float azimuth2, const ArraySettings& settings);

// A diagram of the run as it is saved, with the run's antennas and settings in its header lines:
// `field`, or the run's combined diagram.
SavedResult ResultToSave(const ClassicRun& run, const AzimuthArray& field, std::string description);
// The same from the parts a saved file's header names: the two antennas' names, antenna 1's
// orientation, antenna 2's azimuth, and the spacing and antenna 1's feed phase (the delay).
SavedResult ResultToSave(std::string description, const AzimuthArray& field,
                         const std::string& ant1_name, const Orientation& orientation1,
                         const std::string& ant2_name, float azimuth2,
                         const ArraySettings& settings);
SavedResult ResultToSave(const ClassicRun& run, std::string description);

}  // namespace lobemap
