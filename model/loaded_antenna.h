#pragma once
// The two antennas as the array computes with them: each read from its file, filled in, turned
// to its azimuth, and antenna 1 weighted for its down-tilt by its vertical diagram.

#include <string>

#include "model/antenna_pattern.h"
#include "model/diagram_arrays.h"

namespace lobemap {

// Where an antenna points: the azimuth as entered and the down-tilt (antenna 1 only).
struct Orientation {
  float azimuth = 0;
  float tilt_deg = 0;
};

// Antenna 1: its horizontal field ready for the array, and its vertical diagram relative to the
// axis and filled in to tenths of a degree, with the axis level vert_ref.
struct Antenna1 {
  std::string name;
  AzimuthArray field{};
  VerticalArray vert_field{};
  float vert_ref = 0;
};

// Antenna 2: its horizontal field ready for the array.
struct Antenna2 {
  std::string name;
  AzimuthArray field{};
};

// Antenna 1 as start-up leaves it: a 10 dB omnidirectional antenna; antenna 2 a dummy load.
Antenna1 StartAntenna1();
Antenna2 StartAntenna2();

// Antenna 1 after loading `pattern` in place of `earlier`: the figures the file holds replace
// the earlier ones, the figure for 0 degrees holds at both ends of the circle, the vertical
// diagram is made relative to its axis and filled in, the horizontal one filled in, turned to
// the azimuth and weighted for the tilt (held within 21 degrees either way). A pattern without
// a vertical section reads as 0 dB throughout. Raises the numbered error of a failing step.
Antenna1 LoadAntenna1(const Antenna1& earlier, const Pattern& pattern,
                      const Orientation& orientation);

// Antenna 2 after loading `pattern` in place of `earlier`: the figure for 360 degrees holds at
// both ends, then filled in and turned to the azimuth.
Antenna2 LoadAntenna2(const Antenna2& earlier, const Pattern& pattern, float azimuth);

// Antenna 2's field as LoadAntenna2 leaves it before the turn to the azimuth (`earlier` the
// field it had): Rotate of it to an azimuth is the loaded field, so a search over the azimuth
// loads the pattern once.
AzimuthArray Antenna2FieldUnturned(const AzimuthArray& earlier, const Pattern& pattern);

}  // namespace lobemap
