#include "model/array_peak.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lobemap {
namespace {

constexpr int kRefined = 4;  // grid points refined: near-equal lobes are each climbed
constexpr double kFirstStep = 0.5;
constexpr double kLastStep = 1e-5;
constexpr double kSameLevelDb = 1e-9;  // a lobe no higher than this keeps the first one

double Level(const Array& array, const Direction& d) {
  const double level = array.GainDb(d.bearing, d.elevation);
  return std::isnan(level) ? -HUGE_VAL : level;
}

Direction Wrapped(double bearing, double elevation) {
  bearing = std::fmod(bearing, 360.0);
  if (bearing < 0) bearing += 360;
  return {bearing, std::clamp(elevation, -90.0, 90.0)};
}

// Steps of the current size towards higher levels in bearing and elevation, the step halved
// whenever none of the four goes higher.
ArrayPeak Climb(const Array& array, ArrayPeak at) {
  for (double step = kFirstStep; step >= kLastStep;) {
    bool moved = false;
    const double tries[4][2] = {{step, 0}, {-step, 0}, {0, step}, {0, -step}};
    for (const auto& t : tries) {
      const Direction d = Wrapped(at.direction.bearing + t[0], at.direction.elevation + t[1]);
      const double level = Level(array, d);
      if (level > at.level) {
        at = {d, level};
        moved = true;
      }
    }
    if (!moved) step /= 2;
  }
  return at;
}

}  // namespace

ArrayPeak FindArrayPeak(const Array& array) {
  std::vector<ArrayPeak> grid;
  grid.reserve(std::size_t{360} * 181);
  for (int e = -90; e <= 90; ++e) {
    for (int b = 0; b < 360; ++b) {
      const Direction d{static_cast<double>(b), static_cast<double>(e)};
      grid.push_back({d, Level(array, d)});
    }
  }
  const auto count = std::min<std::size_t>(kRefined, grid.size());
  // Of equal levels (a symmetric array), the first in the grid's order: the lowest elevation,
  // then the lowest bearing.
  std::stable_sort(grid.begin(), grid.end(),
                   [](const ArrayPeak& a, const ArrayPeak& b) { return a.level > b.level; });
  ArrayPeak best = Climb(array, grid.front());
  for (std::size_t i = 1; i < count; ++i) {
    const ArrayPeak climbed = Climb(array, grid[i]);
    if (climbed.level > best.level + kSameLevelDb) best = climbed;
  }
  return best;
}

}  // namespace lobemap
