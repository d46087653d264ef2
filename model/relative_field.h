#pragma once
// A diagram as relative field, E / Emax, the figure broadcast filings tabulate, and what is
// read off it: its RMS and, for a diagram within 10 dB all round, its circularity.

#include <optional>
#include <vector>

#include "model/array_diagram.h"

namespace lobemap {

// 10^((level - max) / 20) at every sample; 0 where the level has no finite value.
std::vector<double> RelativeField(const Diagram& d);

// The root of the mean of E^2 over the samples (equal steps round the circle).
double RmsOf(const std::vector<double>& relative_field);

// The maximum minus the minimum in dB, for a diagram that stays within 10 dB of its maximum
// all round; none otherwise.
std::optional<double> Circularity(const Diagram& d);

}  // namespace lobemap
