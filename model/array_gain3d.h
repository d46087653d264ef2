#pragma once
// An antenna's gain in any direction from its two cuts, after its bearing and its mechanical
// tilt: the direction is turned into the antenna's own frame (the tilt turns the antenna, it
// does not shift the vertical cut), and the two cuts' attenuations are combined there.

#include "model/array_pattern.h"

namespace lobemap {

// How the two cuts make one attenuation in the antenna's frame, for a direction at azimuth
// phi (clockwise from the main direction) and depression theta (down positive):
//  kSum:      A = V(theta) + H(phi) - H(0), the vertical cut's front half at every azimuth
//             and the horizontal cut's fall from the front (H(0) is 0 in most files);
//  kWeighted: A = c V(theta) + (1 - c) V(180 - theta)
//                 + cos(theta) (H(phi) - c H(0) - (1 - c) H(180)),   c = (1 + cos phi) / 2,
//             which is the vertical cut's front half in front, its back half behind, the
//             horizontal cut's change away from that plane faded towards the zenith and nadir.
// A pattern without a vertical cut has its horizontal cut at every elevation.
enum class CombineMethod { kSum, kWeighted };

struct Vector3 {
  double east = 0;
  double north = 0;
  double up = 0;
};

// The unit vector of a direction at a bearing (degrees clockwise from north) and an elevation
// (degrees above the horizon).
Vector3 DirectionVector(double bearing_deg, double elevation_deg);

// Where an antenna points: its forward, right-hand and upward unit vectors for a bearing and a
// mechanical tilt (degrees down, negative up).
struct AntennaFrame {
  Vector3 forward;
  Vector3 right;
  Vector3 up;
};
AntennaFrame FrameOf(double bearing_deg, double mechanical_tilt_deg);

// A direction in an antenna's frame: azimuth clockwise from the main direction, 0 to 360, and
// depression below the antenna's horizontal plane, -90 (up) to 90 (down).
struct LocalDirection {
  double azimuth = 0;
  double depression = 0;
};
LocalDirection ToLocal(const AntennaFrame& frame, const Vector3& direction);

// The attenuation in dB below the pattern's gain in a direction of its own frame.
double LocalAttenuation(const AntennaPattern& pattern, const LocalDirection& local,
                        CombineMethod method);

}  // namespace lobemap
