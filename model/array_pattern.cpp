#include "model/array_pattern.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lobemap {

PatternCut::PatternCut(std::vector<CutSample> samples) : samples_(std::move(samples)) {
  // A row may be given at any angle (-90 from Python, 360 from a file): each stands where it
  // points, 0 up to 360, so the look-up's neighbours are its neighbours round the circle.
  for (CutSample& s : samples_) {
    s.angle = std::fmod(s.angle, 360.0);
    if (s.angle < 0) s.angle += 360.0;
  }
  std::sort(samples_.begin(), samples_.end(),
            [](const CutSample& a, const CutSample& b) { return a.angle < b.angle; });
  ahead_ = At(0);
  behind_ = At(180);
}

double PatternCut::At(double angle_deg) const {
  if (samples_.empty()) return 0;
  double angle = std::fmod(angle_deg, 360.0);
  if (angle < 0) angle += 360.0;
  const auto next = std::lower_bound(samples_.begin(), samples_.end(), angle,
                                     [](const CutSample& s, double a) { return s.angle < a; });
  if (next != samples_.end() && next->angle == angle) return next->attenuation;
  // The samples on either side, going round through 360 past the last or before the first.
  CutSample after = next == samples_.end() ? samples_.front() : *next;
  CutSample before = next == samples_.begin() ? samples_.back() : *(next - 1);
  if (next == samples_.end()) after.angle += 360;
  if (next == samples_.begin()) before.angle -= 360;
  if (after.angle == before.angle) return before.attenuation;  // a cut of one sample
  const double fraction = (angle - before.angle) / (after.angle - before.angle);
  return before.attenuation + fraction * (after.attenuation - before.attenuation);
}

namespace {

PatternCut CutOf(const std::vector<PatternSample>& block) {
  std::vector<CutSample> samples;
  samples.reserve(block.size());
  for (const PatternSample& row : block) {
    samples.push_back({static_cast<double>(row.angle), static_cast<double>(row.value)});
  }
  return PatternCut(std::move(samples));
}

}  // namespace

AntennaPattern PatternFromMsi(const MsiPattern& msi) {
  AntennaPattern pattern;
  pattern.name = msi.name;
  pattern.gain = static_cast<double>(msi.gain);
  pattern.unit = msi.gain_unit;
  pattern.horizontal = CutOf(msi.horizontal);
  pattern.vertical = CutOf(msi.vertical);
  return pattern;
}

double GainIn(const AntennaPattern& pattern, GainUnit unit) {
  if (pattern.unit == unit) return pattern.gain;
  constexpr double offset = 2.15;  // a half-wave dipole over isotropic, dB
  return unit == GainUnit::kDbi ? pattern.gain + offset : pattern.gain - offset;
}

}  // namespace lobemap
