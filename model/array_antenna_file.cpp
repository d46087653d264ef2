/*
 * Turns antenna file figures, which are gains, into a pattern of one peak gain and cuts of
 * attenuation below it. Bytes are read, checked and filled in to whole degrees, then go the same
 * way as ready figures. The horizontal cut is built first, because the vertical cut takes its
 * levels ahead and behind from it.
 */
#include "model/array_antenna_file.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

#include "model/orientation.h"

namespace lobemap {
namespace {

constexpr int kFiguresAbove = kAxisEntry / 10;  // the horizon's figure: 21 above it
constexpr int kLastFigure = static_cast<int>(kVerticalFigures) - 1;

PatternCut CompletedVertical(const AntennaVerticalFigures& v, const PatternCut& horizontal) {
  const double ahead = horizontal.At(0);
  const double behind = horizontal.At(180);
  const auto horizon = static_cast<double>(v[kFiguresAbove]);
  // Gain is subtracted, as attenuation grows when gain falls: with 0.5 ahead, -1 dB at the horizon
  // and -4 dB at 10 down (entry 31), this gives 0.5 - 1 + 4 = 3.5.
  auto front = [&](int depression) {
    const int n = std::clamp(depression + kFiguresAbove, 0, kLastFigure);
    return ahead + horizon - static_cast<double>(v[static_cast<std::size_t>(n)]);
  };
  std::vector<CutSample> samples;
  for (int a = 0; a < 360; ++a) {
    double value = 0;
    if (a <= 90) {
      value = front(a);
    } else if (a >= 270) {
      value = front(a - 360);
    } else {
      // The angle is mirrored: 170 takes the front at 10 down, 190 at 10 up, and 180 gives
      // `behind`.
      value = front(180 - a) + behind - ahead;
    }
    samples.push_back({static_cast<double>(a), value});
  }
  return PatternCut(std::move(samples));
}

}  // namespace

AntennaPattern PatternFromAntennaFigures(std::string name, const AzimuthArray& field,
                                         const std::optional<AntennaVerticalFigures>& vertical,
                                         GainUnit unit) {
  AntennaPattern pattern;
  pattern.name = std::move(name);
  pattern.unit = unit;
  std::vector<double> gains(360);
  for (std::size_t i = 0; i < 360; ++i) {
    gains[i] = 10 * std::log10(static_cast<double>(field[i]) / 10);
  }
  pattern.gain = *std::max_element(gains.begin(), gains.end());
  std::vector<CutSample> horizontal;
  for (std::size_t i = 0; i < 360; ++i) {
    horizontal.push_back({static_cast<double>(i), pattern.gain - gains[i]});
  }
  pattern.horizontal = PatternCut(std::move(horizontal));
  if (vertical) pattern.vertical = CompletedVertical(*vertical, pattern.horizontal);
  return pattern;
}

AntennaPattern PatternFromAntennaBytes(std::string_view bytes, GainUnit unit) {
  const Pattern file = ReadPattern(bytes, PatternParts::kHorizontalAndVertical);
  // Checked before `field` is filled from zeros: an entry left at 0 has no finite gain in dB.
  if (file.horizontal.size() < kHorizontalFigures) {
    throw std::invalid_argument("the file ends after " + std::to_string(file.horizontal.size()) +
                                " of the 37 horizontal figures");
  }
  AzimuthArray field{};
  ApplyHorizontal(file, field);
  // Replaces the file's 37th figure before the filling in, which then works from the new end
  // value.
  field[360] = field[0];  // antenna 1 keeps the figure for 0 degrees at both ends
  InterpolateHorizontal(field);
  std::optional<AntennaVerticalFigures> vertical = file.vertical;
  // The vertical cut then stays empty, and LocalAttenuation uses the horizontal cut at every
  // elevation.
  if (vertical && std::all_of(vertical->begin(), vertical->end(), [](float f) { return f == 0; })) {
    vertical.reset();
  }
  return PatternFromAntennaFigures(file.name.value_or(""), field, vertical, unit);
}

}  // namespace lobemap
