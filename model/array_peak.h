#pragma once
// The direction in which an array's gain is highest, over the whole sphere.

#include "model/array_diagram.h"
#include "model/array_site.h"

namespace lobemap {

struct ArrayPeak {
  Direction direction;  // bearing 0 up to 360, elevation -90 to 90
  double level = 0;     // dB in the array's unit
};

// The maximum found on a grid of every degree of bearing and elevation, then refined from the
// best grid points by a compass search (steps halved from half a degree down to 1e-5 degrees).
// A lobe narrower than about a degree may be missed between the grid points.
ArrayPeak FindArrayPeak(const Array& array);

}  // namespace lobemap
