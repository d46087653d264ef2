#pragma once
// One curve of the coverage graph: antenna 1's vertical level against the distance along the
// ground, for one antenna height and one tilt, in the graph's world coordinates. Plain
// functions: the graph action draws what these return.

#include <vector>

#include "model/diagram_arrays.h"

namespace lobemap {

// The graph's world window: x from 1 (left) to 85000 (right), y from 1 (top) to 300 (bottom).
// x = 7000 is the site; a level of G dB lies at y = 145 - 10 G, drawn no lower than y = 230.
inline constexpr float kGraphWorldRight = 85000.0f;
inline constexpr float kGraphWorldBottom = 300.0f;

// A point of the curve. joined: a line is drawn to it from the point before; a point whose
// angle lies 20.3 degrees or more from the tilt is passed over and the next line bridges it.
struct CoveragePoint {
  float dist_ft;
  float x;
  float y;
  bool joined;
};

// Heights above 150 feet use the long range: 95000 feet at 0.80492 world units per foot,
// labelled 0 to 18 miles; any other height 47500 feet at 1.60984 units, labelled 0 to 9.
bool IsLongRange(float ant_height_ft);

// The tilt typed at the graph's prompt, held within 0 to 21 degrees.
float GraphTilt(double typed_tilt);

// The curve's points in distance order (1, 201, 401, ... feet): every distance whose angle
// below the horizontal is under 22 degrees and whose entry of vert_field lies inside the
// array. A negative height looks upward; its steep angles have no entry and are passed over
// like the angles of 22 degrees or more.
std::vector<CoveragePoint> CoverageCurve(const VerticalArray& vert_field, float vert_ref,
                                         float ant_height_ft, float graph_tilt_deg);

}  // namespace lobemap
