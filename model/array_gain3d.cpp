/*
 * Gives an antenna's attenuation towards a compass direction. The direction and the antenna's axes
 * are both east, north and up vectors, so ToLocal needs only dot products to get the azimuth and
 * depression at which LocalAttenuation reads the cuts.
 */
#include "model/array_gain3d.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lobemap {
namespace {

constexpr double kRadians = std::numbers::pi / 180.0;

double Dot(const Vector3& a, const Vector3& b) {
  return a.east * b.east + a.north * b.north + a.up * b.up;
}

}  // namespace

Vector3 DirectionVector(double bearing_deg, double elevation_deg) {
  const double b = bearing_deg * kRadians;
  const double e = elevation_deg * kRadians;
  return {std::cos(e) * std::sin(b), std::cos(e) * std::cos(b), std::sin(e)};
}

AntennaFrame FrameOf(double bearing_deg, double mechanical_tilt_deg) {
  const double b = bearing_deg * kRadians;
  const double t = mechanical_tilt_deg * kRadians;
  AntennaFrame frame;
  frame.forward = {std::sin(b) * std::cos(t), std::cos(b) * std::cos(t), -std::sin(t)};
  // Level at any tilt, since the tilt turns the antenna about this axis.
  frame.right = {std::cos(b), -std::sin(b), 0};
  frame.up = {std::sin(b) * std::sin(t), std::cos(b) * std::sin(t), std::cos(t)};
  return frame;
}

LocalDirection ToLocal(const AntennaFrame& frame, const Vector3& direction) {
  const double x = Dot(direction, frame.forward);
  const double y = Dot(direction, frame.right);
  // Rounding can carry the product just past 1, where asin gives NaN.
  const double z = std::clamp(Dot(direction, frame.up), -1.0, 1.0);
  LocalDirection local;
  local.azimuth = std::atan2(y, x) / kRadians;
  // atan2 gives -90 for a direction due left, which becomes 270.
  if (local.azimuth < 0) local.azimuth += 360;
  local.depression = -std::asin(z) / kRadians;
  return local;
}

double LocalAttenuation(const AntennaPattern& pattern, const LocalDirection& local,
                        CombineMethod method) {
  const double h = pattern.horizontal.At(local.azimuth);
  if (pattern.vertical.empty()) return h;
  const double theta = local.depression;
  const double v_front = pattern.vertical.At(theta);
  // Both cuts include the level ahead, so one is taken off.
  if (method == CombineMethod::kSum) return v_front + h - pattern.horizontal.ahead();
  const double c = 0.5 * (1 + std::cos(local.azimuth * kRadians));
  const double v_back = pattern.vertical.At(180 - theta);
  // Where the cuts agree ahead and behind, this cancels the vertical terms at depression 0 and
  // leaves H(phi). Straight up or down the cosine is 0, and both vertical terms read the same
  // angle, so azimuth has no effect.
  const double h_plane = c * pattern.horizontal.ahead() + (1 - c) * pattern.horizontal.behind();
  return c * v_front + (1 - c) * v_back + std::cos(theta * kRadians) * (h - h_plane);
}

}  // namespace lobemap
