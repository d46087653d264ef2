#include "model/coverage_curve.h"

#include <cmath>
#include <cstddef>

#include "model/checked_math.h"

namespace lobemap {

namespace {

constexpr float kScaleThresholdFt = 150.0f;
constexpr float kLongUnitsPerFoot = 0.80492f;
constexpr float kShortUnitsPerFoot = 1.60984f;
constexpr float kSiteX = 7000.0f;
constexpr float kLongEndFt = 95000.0f;
constexpr float kShortEndFt = 47500.0f;
constexpr float kDistanceStepFt = 200.0f;
constexpr double kDegreesPerRadian = 57.2957795130824;
// The plotting limit in degrees, and the offset of the lookup index.
constexpr float kLimitDeg = 22.0f;
constexpr float kEntriesPerDegree = 10.0f;
constexpr float kZeroDbY = 145.0f;
constexpr float kUnitsPerDb = 10.0f;
constexpr float kLowestY = 230.0f;
constexpr float kJoinLimitDeg = 20.3f;
constexpr double kMaxTilt = 21.0;
constexpr double kMinTilt = 0.0;
constexpr int kLastEntry = 440;

}  // namespace

bool IsLongRange(float ant_height_ft) {
  return ant_height_ft > kScaleThresholdFt;
}

float GraphTilt(double typed_tilt) {
  // Held within the limits before it is stored as a single, so that no typed number is too
  // large for the tilt.
  double tilt = typed_tilt;
  if (tilt > kMaxTilt) tilt = kMaxTilt;
  if (tilt < kMinTilt) tilt = kMinTilt;
  return static_cast<float>(tilt);
}

std::vector<CoveragePoint> CoverageCurve(const VerticalArray& vert_field, float vert_ref,
                                         float ant_height_ft, float graph_tilt_deg) {
  const bool long_range = IsLongRange(ant_height_ft);
  const float end_dist_ft = long_range ? kLongEndFt : kShortEndFt;
  const float units_per_foot = long_range ? kLongUnitsPerFoot : kShortUnitsPerFoot;
  std::vector<CoveragePoint> points;
  for (float dist_ft = 1.0f; dist_ft <= end_dist_ft; dist_ft += kDistanceStepFt) {
    const float slope = Divide(ant_height_ft, dist_ft);
    const float depression_deg =
        ToSingle(static_cast<double>(std::atan(slope)) * kDegreesPerRadian);
    if (!(depression_deg < kLimitDeg)) continue;
    // The entry one degree further below the axis than the angle from the tilted axis.
    const float entry = (kLimitDeg - graph_tilt_deg + depression_deg) * kEntriesPerDegree;
    const int k = RoundToInt(static_cast<double>(entry));
    if (k < 0 || k > kLastEntry) continue;
    const float gain_db = CheckSingle(vert_field[static_cast<std::size_t>(k)] + vert_ref);
    const float x = dist_ft * units_per_foot + kSiteX;
    float y = kZeroDbY - CheckSingle(gain_db * kUnitsPerDb);
    if (y > kLowestY) y = kLowestY;
    const bool joined = std::fabs(graph_tilt_deg - depression_deg) < kJoinLimitDeg;
    points.push_back({dist_ft, x, y, joined});
  }
  return points;
}

}  // namespace lobemap
