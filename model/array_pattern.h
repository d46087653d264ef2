#pragma once
// One antenna of an array as the array engine sees it: its gain in the direction of its
// maximum and two cuts of attenuation below that gain, each at its own resolution. The
// horizontal cut runs clockwise from the main direction, seen from above; the vertical cut lies
// in the vertical plane through the main direction: 0 the horizon in front, 90 straight down,
// 180 the horizon behind, 270 straight up.

#include <string>
#include <vector>

#include "model/msi_format.h"

namespace lobemap {

struct CutSample {
  double angle = 0;        // degrees; a cut keeps it modulo 360, 0 up to (not including) 360
  double attenuation = 0;  // dB below the antenna's gain
};

// A cut sorted by angle. Between samples, and round the circle past the last one, the
// attenuation is the straight line in dB; an empty cut is 0 dB in every direction.
class PatternCut {
 public:
  PatternCut() = default;
  // Takes each sample's angle modulo 360 and sorts them by angle.
  explicit PatternCut(std::vector<CutSample> samples);

  double At(double angle_deg) const;         // any angle; taken modulo 360
  double ahead() const { return ahead_; }    // At(0), worked out once
  double behind() const { return behind_; }  // At(180)
  const std::vector<CutSample>& samples() const { return samples_; }
  bool empty() const { return samples_.empty(); }

 private:
  std::vector<CutSample> samples_;
  double ahead_ = 0;
  double behind_ = 0;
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
