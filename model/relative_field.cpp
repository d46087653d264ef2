/*
 * Turns levels in dB into field ratios for the RMS, while circularity is read straight from the dB
 * levels.
 */
#include "model/relative_field.h"

#include <algorithm>
#include <cmath>

namespace lobemap {

std::vector<double> RelativeField(const Diagram& d) {
  const double top = *std::max_element(d.levels.begin(), d.levels.end());
  std::vector<double> e;
  e.reserve(d.levels.size());
  for (double level : d.levels) {
    // Divided by 20 because this is field, not power: 6 dB down gives about 0.5.
    e.push_back(std::isfinite(level) ? std::pow(10.0, (level - top) / 20) : 0.0);
  }
  return e;
}

double RmsOf(const std::vector<double>& relative_field) {
  double sum = 0;
  for (double e : relative_field) sum += e * e;
  return relative_field.empty() ? 0 : std::sqrt(sum / static_cast<double>(relative_field.size()));
}

std::optional<double> Circularity(const Diagram& d) {
  const auto [low, high] = std::minmax_element(d.levels.begin(), d.levels.end());
  const double spread = *high - *low;
  // Negated so that a NaN spread, as when every level is minus infinity, also gives none.
  if (!(spread <= 10)) return std::nullopt;
  return spread;
}

}  // namespace lobemap
