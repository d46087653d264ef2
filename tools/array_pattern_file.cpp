#include "tools/array_pattern_file.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "console/code_page.h"
#include "tools/convert_command.h"
#include "tools/pattern_convert.h"
#include "tools/tool_error.h"

namespace lobemap::tools {
namespace {

// The vertical section as a whole cut: in front, its figures relative to the horizon figure
// from the horizontal cut's level straight ahead (so that both cuts agree there), the end
// figures held beyond the section; behind, the same lowered by the horizontal cut's
// front-to-back, since the file holds nothing behind the antenna.
PatternCut CompletedVertical(const VerticalFigures& v, const PatternCut& horizontal) {
  const double ahead = horizontal.At(0);
  const double behind = horizontal.At(180);
  const auto horizon = static_cast<double>(v[kVerticalAbove]);
  auto front = [&](int depression) {
    const int n = std::clamp(depression + kVerticalAbove, 0, kVerticalAbove + kVerticalBelow);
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
      value = front(180 - a) + behind - ahead;
    }
    samples.push_back({static_cast<double>(a), value});
  }
  return PatternCut(std::move(samples));
}

}  // namespace

AntennaPattern PatternFromAntenna(const LoadedAntenna& antenna, GainUnit unit) {
  AntennaPattern pattern;
  pattern.name = Cp437ToUtf8(antenna.name);
  pattern.unit = antenna.noted_unit.value_or(unit);
  std::vector<double> gains(360);
  for (std::size_t i = 0; i < 360; ++i) {
    gains[i] = 10 * std::log10(static_cast<double>(antenna.field[i]) / 10);
  }
  pattern.gain = *std::max_element(gains.begin(), gains.end());
  std::vector<CutSample> horizontal;
  for (std::size_t i = 0; i < 360; ++i) {
    horizontal.push_back({static_cast<double>(i), pattern.gain - gains[i]});
  }
  pattern.horizontal = PatternCut(std::move(horizontal));
  if (antenna.vertical) pattern.vertical = CompletedVertical(*antenna.vertical, pattern.horizontal);
  return pattern;
}

AntennaPattern LoadPatternFile(const std::string& path, GainUnit unit) {
  if (KindOfPath(path) == PatternFileKind::kMsi) return PatternFromMsi(ReadPattern(path));
  return PatternFromAntenna(LoadAntenna(path), unit);
}

}  // namespace lobemap::tools
