/*
 * Reads the beam tilt, the first null below the beam and the highest side lobe above it off a
 * vertical diagram. FrontHalf puts the samples in order of depression, VerticalFiguresOf finds the
 * peak, and FirstMinimum walks from there both ways. The walks and the parabola rely on the
 * diagram's angles being in ascending order.
 */
#include "model/vertical_figures.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace lobemap {
namespace {

struct Sample {
  double depression;
  double level;
};

// The front half, from straight up to straight down.
std::vector<Sample> FrontHalf(const Diagram& d) {
  // The upper quarter stands at the end of the diagram but must come first: 270 becomes -90 and
  // 350 becomes -10.
  std::vector<Sample> up;
  std::vector<Sample> down;
  for (std::size_t i = 0; i < d.angles.size(); ++i) {
    const double a = d.angles[i];
    if (a >= 270 - 1e-9) up.push_back({a - 360, d.levels[i]});
    if (a <= 90 + 1e-9) down.push_back({a, d.levels[i]});
  }
  up.insert(up.end(), down.begin(), down.end());
  return up;
}

// From `start`, the index where the level stops falling walking in `dir`; none when it falls
// to the end.
std::optional<std::size_t> FirstMinimum(const std::vector<Sample>& s, std::size_t start, int dir) {
  std::size_t i = start;
  for (;;) {
    // Signed, so that a step up from index 0 shows as -1 and does not wrap round.
    const long next = static_cast<long>(i) + dir;
    if (next < 0 || next >= static_cast<long>(s.size())) return std::nullopt;
    const auto k = static_cast<std::size_t>(next);
    // The start itself is exempt, or a peak with an equal neighbour would pass for a null. From 0,
    // -3, -9, -7 the walk returns the index of -9.
    if (i != start && s[k].level >= s[i].level) return i;
    i = k;
  }
}

}  // namespace

VerticalBeamFigures VerticalFiguresOf(const Diagram& vertical) {
  const std::vector<Sample> s = FrontHalf(vertical);
  VerticalBeamFigures f;
  if (s.empty()) return f;
  std::size_t peak = 0;
  for (std::size_t i = 1; i < s.size(); ++i) {
    if (s[i].level > s[peak].level) peak = i;
  }
  f.max_level = s[peak].level;
  f.beam_tilt = s[peak].depression;
  if (peak > 0 && peak + 1 < s.size()) {
    const double l = s[peak - 1].level;
    const double c = s[peak].level;
    const double r = s[peak + 1].level;
    const double curve = l - 2 * c + r;
    // An infinite level or three equal ones give no usable parabola; the tilt then stays on the
    // sample. With levels -1, 0, -3 the curve is -4 and the shift 0.5 x 2 / -4 = -0.25 of a step,
    // upwards.
    if (std::isfinite(l) && std::isfinite(r) && curve < 0) {
      f.beam_tilt += 0.5 * (l - r) / curve * (s[peak + 1].depression - s[peak].depression);
    }
  }
  if (const std::optional<std::size_t> below = FirstMinimum(s, peak, +1)) {
    f.null_angle = s[*below].depression;
    f.null_depth_db = f.max_level - s[*below].level;
    // A null 20 dB down has 10 percent of the maximum field.
    f.null_fill_percent = 100 * std::pow(10.0, -*f.null_depth_db / 20);
  }
  if (const std::optional<std::size_t> above = FirstMinimum(s, peak, -1)) {
    // The null's own level is the bar to beat; if no sample above it is higher, both side lobe
    // figures stay unset.
    std::size_t lobe = *above;
    for (std::size_t i = 0; i < *above; ++i) {
      if (s[i].level > s[lobe].level) lobe = i;
    }
    if (lobe != *above) {
      f.upper_side_lobe_db = f.max_level - s[lobe].level;
      f.upper_side_lobe_angle = s[lobe].depression;
    }
  }
  return f;
}

}  // namespace lobemap
