#include "model/array_pattern.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lobemap {

PatternCut::PatternCut(std::vector<CutSample> samples) {
  // A row may be given at any angle (-90 from Python, 360 from a file): each stands where it
  // points, 0 up to 360, so the look-up's neighbours are its neighbours round the circle.
  for (CutSample& s : samples) {
    s.angle = std::fmod(s.angle, 360.0);
    if (s.angle < 0) s.angle += 360.0;
  }
  std::sort(samples.begin(), samples.end(),
            [](const CutSample& a, const CutSample& b) { return a.angle < b.angle; });
  auto held = std::make_shared<const std::vector<CutSample>>(std::move(samples));
  data_ = held->data();
  count_ = static_cast<std::ptrdiff_t>(held->size());
  samples_ = std::move(held);
  // Slots no wider than the closest two rows, so that a look-up walks a row or two from its
  // slot's; at most 2^16 of them. They only decide how far it walks, never the result.
  bool rising = count_ > 0;
  double closest = 360;
  for (std::ptrdiff_t i = 1; rising && i < count_; ++i) {
    rising = data_[i].angle > data_[i - 1].angle;
    closest = std::min(closest, data_[i].angle - data_[i - 1].angle);
  }
  if (rising && std::isfinite(data_[0].angle) && std::isfinite(data_[count_ - 1].angle)) {
    const double slots = std::clamp(std::ceil(360 / closest), 1.0, 65536.0);
    per_slot_ = slots / 360;
    auto rows = std::make_shared<std::vector<int>>(static_cast<std::size_t>(slots));
    std::ptrdiff_t row = -1;
    for (std::size_t k = 0; k < rows->size(); ++k) {
      const double start = static_cast<double>(k) / per_slot_;
      while (row + 1 < count_ && data_[row + 1].angle <= start) ++row;
      (*rows)[k] = static_cast<int>(row);
    }
    rows_ = *rows;
    slots_ = std::move(rows);
  }
  for (std::ptrdiff_t i = 0; i < count_; ++i) {
    const CutSample& a = data_[i];
    const CutSample& b = data_[(i + 1) % count_];
    const double span = i + 1 < count_ ? b.angle - a.angle : b.angle + 360 - a.angle;
    const double rise = std::fabs(b.attenuation - a.attenuation);
    if (rise > 0) steepest_ = std::max(steepest_, span > 0 ? rise / span : HUGE_VAL);
    largest_ = std::max(largest_, std::fabs(a.attenuation));
  }
  ahead_ = At(0);
  behind_ = At(180);
}

const std::vector<CutSample>& PatternCut::samples() const {
  static const std::vector<CutSample> none;
  return samples_ ? *samples_ : none;
}

double PatternCut::Search(double angle_deg) const {
  if (count_ == 0) return 0;
  double angle = std::fmod(angle_deg, 360.0);
  if (angle < 0) angle += 360.0;
  const CutSample* begin = data_;
  const CutSample* end = data_ + count_;
  const CutSample* next =
      std::lower_bound(begin, end, angle, [](const CutSample& s, double a) { return s.angle < a; });
  if (next != end && next->angle == angle) return next->attenuation;
  return Between(next - begin, angle);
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
