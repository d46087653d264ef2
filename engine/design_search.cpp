#include "engine/design_search.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/coarse_to_fine.h"
#include "engine/physical_model.h"
#include "model/checked_math.h"
#include "model/loaded_antenna.h"
#include "model/orientation.h"
#include "model/program_error.h"

namespace lobemap::engine {
namespace {

// One searched value: its ticks, or the value it is held at.
struct Axis {
  int decimals = 2;
  TickRange ticks;
  std::optional<float> held;
};

Axis MakeAxis(const SearchRange& range, int decimals) {
  Axis axis;
  axis.decimals = decimals;
  if (!range.searched()) {
    axis.held = static_cast<float>(range.low);
    return axis;
  }
  const double scale = std::pow(10.0, decimals);
  axis.ticks.low = static_cast<long>(std::ceil(range.low * scale - 1e-6));
  axis.ticks.high = static_cast<long>(std::floor(range.high * scale + 1e-6));
  if (axis.ticks.high <= axis.ticks.low) {
    axis.held = TickValue(axis.ticks.low, decimals);
    axis.ticks.high = axis.ticks.low;
  }
  return axis;
}

float AxisValue(const Axis& axis, long ticks) {
  return axis.held ? *axis.held : TickValue(ticks, axis.decimals);
}

// The shortest text that reads back as the value.
std::string AxisText(const Axis& axis, long ticks) {
  if (!axis.held) return TickText(ticks, axis.decimals);
  char text[32];
  return {text, std::to_chars(text, text + sizeof text, *axis.held).ptr};
}

// The axes in order: phase, spacing, split and antenna 2's azimuth.
constexpr std::size_t kPhase = 0;
constexpr std::size_t kSpacing = 1;
constexpr std::size_t kSplit = 2;
constexpr std::size_t kAzimuth2 = 3;

class Search {
 public:
  Search(const DesignArray& array, const std::vector<DesignGoal>& goals)
      : array_(array), goals_(goals) {
    axes_[kPhase] = MakeAxis(array.phase, 2);
    axes_[kSpacing] = MakeAxis(array.spacing, 2);
    axes_[kSplit] = MakeAxis(array.split, 0);
    axes_[kAzimuth2] = MakeAxis(array.azimuth2, 1);
    // Antenna 2 is loaded once; a searched azimuth only turns it.
    ant2_unturned_ = Antenna2FieldUnturned(StartAntenna2().field, array.ant2_pattern);
    if (axes_[kAzimuth2].held) fixed_ant2_ = Rotate(ant2_unturned_, *axes_[kAzimuth2].held);
  }

  std::vector<TickRange> Ranges() const {
    std::vector<TickRange> ranges;
    for (const Axis& a : axes_) ranges.push_back(a.ticks);
    return ranges;
  }

  // The values alone, without their texts: what the search scores.
  DesignSetting Values(const Ticks& p) const {
    DesignSetting s;
    s.phase2_deg = AxisValue(axes_[kPhase], p[kPhase]);
    s.spacing_deg = AxisValue(axes_[kSpacing], p[kSpacing]);
    s.split = static_cast<int>(AxisValue(axes_[kSplit], p[kSplit]));
    s.azimuth2 = AxisValue(axes_[kAzimuth2], p[kAzimuth2]);
    return s;
  }

  // The values with the texts that give them when typed.
  DesignSetting Setting(const Ticks& p) const {
    DesignSetting s = Values(p);
    s.phase_text = AxisText(axes_[kPhase], p[kPhase]);
    s.spacing_text = AxisText(axes_[kSpacing], p[kSpacing]);
    s.azimuth2_text = AxisText(axes_[kAzimuth2], p[kAzimuth2]);
    return s;
  }

  // The diagram of a setting; raises the program's error as the sum does.
  CombinedField Field(const DesignSetting& s) const {
    const AzimuthArray ant2 =
        axes_[kAzimuth2].held ? fixed_ant2_ : Rotate(ant2_unturned_, s.azimuth2);
    return array_.physical ? ComputePhysicalField(array_.ant1_field, ant2, s.spacing_deg,
                                                  s.phase2_deg, array_.freq_mhz)
                           : ComputeCombinedField(array_.ant1_field, ant2, s.spacing_deg,
                                                  s.phase2_deg, array_.freq_mhz);
  }

  // A setting the program cannot compute scores worst.
  double Score(const Ticks& p) const {
    try {
      const DesignSetting s = Values(p);
      return Judge(Field(s), s.split, nullptr);
    } catch (const ProgramError&) {
      return std::numeric_limits<double>::infinity();
    }
  }

  // The reported azimuth of index i is 360 - i, so bearing b is index 360 - b (0 and 360 both
  // for bearing 0).
  double Judge(const CombinedField& sum, int split, std::vector<std::string>* lines) const {
    const auto at_index = [&](std::size_t index) {
      const std::optional<float> db = LevelDb(sum.result_field[index], static_cast<float>(split));
      return db ? static_cast<double>(*db) : kNoLevel;
    };
    BearingLevels diagram;
    diagram.level = [&](long bearing) {
      const auto index = static_cast<std::size_t>((360 - bearing) % 360);
      return index == 0 ? std::max(at_index(0), at_index(360)) : at_index(index);
    };
    diagram.peak = at_index(static_cast<std::size_t>(sum.max_az));
    diagram.peak_bearing = std::fmod(360.0 - static_cast<double>(sum.max_az), 360.0);
    return JudgeGoals(goals_, diagram, lines);
  }

 private:
  const DesignArray& array_;
  const std::vector<DesignGoal>& goals_;
  std::array<Axis, 4> axes_;
  AzimuthArray ant2_unturned_{};  // antenna 2 loaded, before the turn to its azimuth
  AzimuthArray fixed_ant2_{};     // turned to the azimuth held
};

}  // namespace

std::string TickText(long ticks, int decimals) {
  // The digits of |ticks| with at least decimals + 1 of them, the point before the last
  // `decimals`, trailing zeros of the fraction dropped.
  char digits[32];
  const unsigned long magnitude =
      ticks < 0 ? 0UL - static_cast<unsigned long>(ticks) : static_cast<unsigned long>(ticks);
  const auto count = static_cast<std::size_t>(
      std::to_chars(digits, digits + sizeof digits, magnitude).ptr - digits);
  const auto places = static_cast<std::size_t>(decimals);
  const std::size_t width = std::max(count, places + 1);
  char text[40];
  std::size_t n = 0;
  if (ticks < 0) text[n++] = '-';
  for (std::size_t k = 0; k < width; ++k) {
    if (k == width - places) text[n++] = '.';
    text[n++] = k < width - count ? '0' : digits[k - (width - count)];
  }
  if (places > 0) {
    while (text[n - 1] == '0') --n;
    if (text[n - 1] == '.') --n;
  }
  return {text, n};
}

float TickValue(long ticks, int decimals) {
  // Both operands are exact and the quotient is rounded once, to the double nearest the
  // decimal, as reading the text does.
  return ToSingle(static_cast<double>(ticks) / std::pow(10.0, decimals));
}

DesignOutcome SearchDesign(const DesignArray& array, const std::vector<DesignGoal>& goals,
                           std::size_t keep, unsigned threads,
                           const std::function<void(std::size_t, std::size_t)>& progress,
                           const StopRequest* stop) {
  const auto start = std::chrono::steady_clock::now();
  const Search search(array, goals);
  std::atomic<std::size_t> evaluated{0};
  const auto found = SearchCoarseToFine(
      search.Ranges(), SearchBudget{}, threads,
      [&](const Ticks& p) {
        ++evaluated;
        return search.Score(p);
      },
      progress, stop);
  DesignOutcome outcome;
  for (const auto& [p, score] : found) {
    if (outcome.best.size() == keep) break;
    if (!std::isfinite(score)) continue;
    DesignResult result;
    result.setting = search.Setting(p);
    result.setting.score = score;
    result.field = search.Field(result.setting);
    search.Judge(result.field, result.setting.split, &result.goal_lines);
    outcome.best.push_back(std::move(result));
  }
  outcome.evaluated = evaluated.load();
  outcome.took = std::chrono::steady_clock::now() - start;
  return outcome;
}

}  // namespace lobemap::engine
