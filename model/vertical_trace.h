#pragma once
// Antenna 1's vertical section laid out as an azimuth array, so that the polar trace can draw
// it: index i holds the level i degrees below the axis (i up to 21), index 360 - i the level
// i degrees above it, every other index a floor of -90 dB; all as field values.

#include "model/diagram_arrays.h"

namespace lobemap {

// The floor level, in dB relative to the axis, of the directions the section does not cover.
inline constexpr float kVerticalFloorDb = -90.0f;

// The 361 trace values from the relative section and its on-axis level vert_ref: each entry
// is 10 x e^((level + vert_ref) x ln10 / 10). Raises 6 for a level too large for a single.
AzimuthArray VerticalTraceField(const VerticalArray& vert_field, float vert_ref);

// What the vertical diagram leaves in the result field: at every even index it draws, the
// magnitude of the trace as the array sum of antenna 1 alone; the odd indices keep their values.
// Raises 6 where the square of a trace value leaves the single range.
void StoreVerticalDiagram(const AzimuthArray& trace, AzimuthArray& result_field);

}  // namespace lobemap
