#pragma once
// One antenna of an array as the array engine sees it: its gain in the direction of its
// maximum and two cuts of attenuation below that gain, each at its own resolution. The
// horizontal cut runs clockwise from the main direction, seen from above; the vertical cut lies
// in the vertical plane through the main direction: 0 the horizon in front, 90 straight down,
// 180 the horizon behind, 270 straight up.

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "model/msi_format.h"

namespace lobemap {

struct CutSample {
  double angle = 0;        // degrees; a cut keeps it modulo 360, 0 up to (not including) 360
  double attenuation = 0;  // dB below the antenna's gain
};

// A cut sorted by angle. Between samples, and round the circle past the last one, the
// attenuation is the straight line in dB; an empty cut is 0 dB in every direction. Copies share
// the samples, so a pattern given to many antennas is held once.
class PatternCut {
 public:
  PatternCut() = default;
  // Takes each sample's angle modulo 360 and sorts them by angle.
  explicit PatternCut(std::vector<CutSample> samples);

  double At(double angle_deg) const {  // any angle; taken modulo 360
    if (rows_.empty()) return Search(angle_deg);
    // As Search takes it: within a turn below 0 it adds 360 (which may round to 360 itself).
    if (angle_deg >= 0 && angle_deg < 360) return Interpolated(angle_deg);
    if (angle_deg < 0 && angle_deg > -360) return Interpolated(angle_deg + 360.0);
    return Search(angle_deg);
  }
  double ahead() const { return ahead_; }    // At(0), worked out once
  double behind() const { return behind_; }  // At(180)
  const std::vector<CutSample>& samples() const;
  bool empty() const { return count_ == 0; }
  // The steepest slope between neighbouring samples (round the circle), dB a degree, and the
  // largest attenuation in size, dB: how far a look-up moves for an angle a little off.
  double steepest() const { return steepest_; }
  double largest() const { return largest_; }

 private:
  // For an angle in [0, 360] of a cut whose angles rise strictly: the row is looked up by the
  // angle's slot of the circle and moved to the last at or below it, so the result is the one
  // Search gives.
  double Interpolated(double angle) const {
    const CutSample* s = data_;
    const auto slot = static_cast<std::size_t>(angle * per_slot_);
    std::ptrdiff_t i = rows_[slot < rows_.size() ? slot : rows_.size() - 1];
    while (i + 1 < count_ && s[i + 1].angle <= angle) ++i;
    while (i >= 0 && s[i].angle > angle) --i;
    if (i >= 0 && s[i].angle == angle) return s[i].attenuation;
    return Between(i + 1, angle);
  }
  // The straight line at `angle` between the samples before and at `next`, the first above it,
  // going round through 360 past the last or before the first.
  double Between(std::ptrdiff_t next, double angle) const {
    CutSample before = next > 0 ? data_[next - 1] : data_[count_ - 1];
    CutSample after = next < count_ ? data_[next] : data_[0];
    if (next == count_) after.angle += 360;
    if (next == 0) before.angle -= 360;
    if (after.angle == before.angle) return before.attenuation;  // a cut of one sample
    const double fraction = (angle - before.angle) / (after.angle - before.angle);
    return before.attenuation + fraction * (after.attenuation - before.attenuation);
  }
  double Search(double angle_deg) const;  // by binary search, for any cut and angle

  std::shared_ptr<const std::vector<CutSample>> samples_;
  const CutSample* data_ = nullptr;
  std::ptrdiff_t count_ = 0;
  // For angles rising strictly: of each slot of the circle, the last row at or below its start
  // (-1 for none); empty otherwise, when Search is used.
  std::shared_ptr<const std::vector<int>> slots_;
  std::span<const int> rows_;
  double per_slot_ = 0;  // slots a degree
  double ahead_ = 0;
  double behind_ = 0;
  double steepest_ = 0;
  double largest_ = 0;
};

struct AntennaPattern {
  std::string name;
  double gain = 0;  // the maximum, in `unit`
  GainUnit unit = GainUnit::kDbd;
  PatternCut horizontal;
  PatternCut vertical;  // empty: the same level at every elevation
};

// A pattern file as the engine reads it: every row at its own angle, GAIN in the file's unit.
AntennaPattern PatternFromMsi(const MsiPattern& msi);

// The gain moved into `unit` (2.15 dB between dBd and dBi).
double GainIn(const AntennaPattern& pattern, GainUnit unit);

}  // namespace lobemap
