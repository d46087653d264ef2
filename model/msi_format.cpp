#include "model/msi_format.h"

#include <algorithm>

namespace lobemap {

std::string_view GainUnitName(GainUnit unit) {
  return unit == GainUnit::kDbi ? "dBi" : "dBd";
}

float ConvertGain(float gain, GainUnit from, GainUnit to) {
  if (from == to) return gain;
  return to == GainUnit::kDbi ? gain + kDbiOverDbd : gain - kDbiOverDbd;
}

MsiError::MsiError(std::string_view file, int line, std::string_view what)
    : std::runtime_error(std::string(file) + ":" + std::to_string(line) + ": " + std::string(what)),
      line_(line) {}

float SampleAt(const std::vector<PatternSample>& block, float angle) {
  const auto next =
      std::lower_bound(block.begin(), block.end(), angle,
                       [](const PatternSample& row, float a) { return row.angle < a; });
  if (next != block.end() && next->angle == angle) return next->value;
  // The rows on either side, going round through 360 where the angle lies past the last row
  // or before the first.
  PatternSample after = next == block.end() ? block.front() : *next;
  PatternSample before = next == block.begin() ? block.back() : *(next - 1);
  if (next == block.end()) after.angle += 360;
  if (next == block.begin()) before.angle -= 360;
  if (after.angle == before.angle) return before.value;  // a block of one row
  const float fraction = (angle - before.angle) / (after.angle - before.angle);
  return before.value + fraction * (after.value - before.value);
}

}  // namespace lobemap
