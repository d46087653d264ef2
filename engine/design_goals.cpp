/*
 * Turns goals typed as colon-separated numbers into DesignGoal values, and a diagram into one
 * number that the search makes as small as it can. Parsing refuses bad text by throwing, so
 * judging can rely on finite numbers and a width of 0 to 360. A null contributes its own level in
 * dB, the other kinds 1000 for each dB missing, and the shares are added up. The same judging code
 * writes the report lines when given a vector, and builds no text when that pointer is null.
 * Nothing is kept between calls, which lets the search score from several threads.
 */
#include "engine/design_goals.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "engine/call_checks.h"
#include "engine/tool_error.h"
#include "model/figure_format.h"

namespace lobemap::engine {
namespace {

constexpr double kShortWeight = 1000;  // a dB short of a goal weighs as much as 1000 dB of null

// The result has at least one field, even for an empty text, so ParseGoal may read numbers[0]
// unchecked. Empty pieces are kept: "10:" gives "10" and "", and the empty one is then refused as
// a number.
std::vector<std::string> Fields(const std::string& text) {
  std::vector<std::string> fields;
  std::size_t from = 0;
  for (;;) {
    const std::size_t colon = text.find(':', from);
    fields.push_back(text.substr(from, colon - from));
    if (colon == std::string::npos) return fields;
    from = colon + 1;
  }
}

}  // namespace

std::optional<double> GoalNumber(const std::string& text) {
  double value = 0;
  const char* begin = text.data();
  // from_chars accepts a leading minus but not a plus, so the plus is stepped over here.
  if (!text.empty() && *begin == '+') ++begin;
  const auto [end, ec] = std::from_chars(begin, text.data() + text.size(), value);
  // The end must be reached, or "12x" would pass as 12. from_chars also reads "inf" and "nan",
  // hence the test for a finite value.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

namespace {

std::optional<double> Number(const std::string& text) {
  return GoalNumber(text);
}

// Degrees as a bearing from 0 up to 360.
double Bearing(double degrees) {
  // fmod keeps the sign of its first operand: -90 stays -90 and becomes 270, while 725 gives 5 and
  // 360 gives 0.
  const double b = std::fmod(degrees, 360.0);
  return b < 0 ? b + 360.0 : b;
}

}  // namespace

std::string GoalDegrees(double value) {
  char text[32];
  // Six significant digits: 123.4567 is written as 123.457. to_chars adds no terminating zero, so
  // the string is built from both ends.
  const auto end =
      std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6).ptr;
  return std::string(text, end) + kDegree;
}

std::string GoalDb(double value) {
  // kNoLevel is -999, so a difference from a missing level is huge too: a peak of 3 dB over it is
  // 1002 and reads "Inf dB".
  if (value <= -999) return "-Inf dB";
  if (value >= 999) return "Inf dB";
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2).ptr;
  return std::string(text, end) + " dB";
}

SectorEnds SectorEndsOf(double bearing, double width) {
  // Only whole degrees inside the sector count: bearing 90 with width 5 spans 87.5 to 92.5 and
  // gives 88 to 92. The 1e-9 keeps an end that rounding has pushed just past a whole degree. Ends
  // may lie outside 0 to 359 (bearing 0, width 10 gives -5 to 5); ForSectorBearings wraps them.
  const long first =
      width > 0 ? static_cast<long>(std::ceil(bearing - width / 2 - 1e-9)) : std::lround(bearing);
  const long last = width > 0 ? static_cast<long>(std::floor(bearing + width / 2 + 1e-9)) : first;
  return {first, last};
}

namespace {

std::string Degrees(double value) {
  return GoalDegrees(value);
}
std::string Db(double value) {
  return GoalDb(value);
}
template <class Visit>
void Sector(double bearing, double width, Visit&& visit) {
  ForSectorBearings(bearing, width, visit);
}

}  // namespace

DesignGoal ParseGoal(const std::string& option, const std::string& text) {
  // Only builds the error; each use has to throw it.
  const auto bad = [&](const std::string& why) {
    return ToolError(kExitBadInput, option + " " + text + ": " + why);
  };
  const std::vector<std::string> fields = Fields(text);
  std::vector<double> numbers;
  for (const std::string& f : fields) {
    const std::optional<double> n = Number(f);
    if (!n) throw bad("\"" + f + "\" is not a number");
    numbers.push_back(*n);
  }
  DesignGoal goal;
  // Drops the two leading dashes: "--null" with "90:10" is reported as "null 90:10".
  goal.text = option.substr(2) + " " + text;
  const std::string_view suffix = "-az";
  goal.classic_azimuth = option.size() > suffix.size() &&
                         std::string_view(option).substr(option.size() - suffix.size()) == suffix;
  const std::string kind =
      goal.classic_azimuth ? option.substr(0, option.size() - suffix.size()) : option;
  const std::string angle = goal.classic_azimuth ? "AZ" : "BEARING";
  if (kind == "--null") {
    if (numbers.size() > 2) throw bad("a null is " + angle + " or " + angle + ":WIDTH");
    goal.kind = DesignGoal::Kind::kNull;
    goal.width = numbers.size() == 2 ? numbers[1] : 0;
  } else if (kind == "--max") {
    if (numbers.size() != 1) throw bad("the main lobe is one " + angle);
    goal.kind = DesignGoal::Kind::kMax;
  } else if (kind == "--floor") {
    if (numbers.size() != 3) throw bad("a floor is " + angle + ":WIDTH:DB");
    goal.kind = DesignGoal::Kind::kFloor;
    goal.width = numbers[1];
    goal.db = numbers[2];
  } else {
    // Every option not matched above is read as a ratio, so callers must pass only goal options.
    if (numbers.size() != 3) throw bad("a ratio is A:B:DB");
    goal.kind = DesignGoal::Kind::kRatio;
    goal.other = Bearing(numbers[1]);
    goal.db = numbers[2];
  }
  // One check serves all kinds, since the main lobe and the ratio leave the width at 0.
  if (goal.width < 0 || goal.width > 360) throw bad("the width is 0 to 360 degrees");
  goal.bearing = Bearing(numbers[0]);
  return goal;
}

SearchRange ParseSearchRange(const std::string& option, const std::string& text) {
  const std::vector<std::string> fields = Fields(text);
  const std::optional<double> low = fields.size() == 2 ? Number(fields[0]) : std::nullopt;
  const std::optional<double> high = fields.size() == 2 ? Number(fields[1]) : std::nullopt;
  // Not two numbers: refused as an empty range.
  const SearchRange range{low.value_or(0), high.value_or(0)};
  CheckSearchRange(option, range.low, range.high, text);
  return range;
}

namespace {

// Each goal's share of the score, with its line when `lines` is given.

double JudgeNull(const DesignGoal& g, const BearingLevels& diagram,
                 std::vector<std::string>* lines) {
  // The loudest bearing decides, so a sector is only as good as its worst leak. The level itself
  // is the score: -40 dB beats -30 dB, with no depth at which the goal counts as met.
  double worst = kNoLevel;
  Sector(g.bearing, g.width, [&](long b) { worst = std::max(worst, diagram.level(b)); });
  if (lines) {
    lines->push_back(g.text + ": " + (g.width > 0 ? "at most " : "") + Db(worst) +
                     (g.width > 0 ? " across the sector" : "") + ", " + Db(diagram.peak - worst) +
                     " below the peak");
  }
  return worst;
}

double JudgeMax(const DesignGoal& g, const BearingLevels& diagram,
                std::vector<std::string>* lines) {
  double there = kNoLevel;
  Sector(g.bearing, 0, [&](long b) { there = std::max(there, diagram.level(b)); });
  // Compares levels, not bearings: the goal is met when the level here equals the peak, even if
  // peak_bearing names another direction of the same level.
  const double short_by = std::max(0.0, diagram.peak - there);
  if (lines) {
    const double at = diagram.peak_bearing;
    lines->push_back(g.text + ": main lobe at " + Degrees(at) +
                     (short_by <= 0
                          ? ", met"
                          : ", " + Degrees(g.bearing) + " is " + Db(short_by) + " below the peak"));
  }
  // The small second term ranks settings that are equally short by the stronger level toward the
  // bearing: 0.5 dB short at 2.5 dB scores 500 - 0.0025.
  return kShortWeight * short_by - 1e-3 * there;
}

// A goal of at least g.db, where the diagram gives `reached` (shown after `label` in its line).
double JudgeAtLeast(const DesignGoal& g, double reached, const char* label,
                    std::vector<std::string>* lines) {
  // Exceeding the goal earns nothing: for 20 dB, reaching 17.5 scores 2500, while 20 and 25 both
  // score 0.
  const double short_by = std::max(0.0, g.db - reached);
  if (lines) {
    lines->push_back(g.text + ": " + label + Db(reached) +
                     (short_by <= 0 ? ", met" : ", " + Db(short_by) + " short"));
  }
  return kShortWeight * short_by;
}

double JudgeFloor(const DesignGoal& g, const BearingLevels& diagram,
                  std::vector<std::string>* lines) {
  // Starts above any real level, so the first bearing visited replaces it.
  double weakest = 1e9;
  Sector(g.bearing, g.width, [&](long b) { weakest = std::min(weakest, diagram.level(b)); });
  return JudgeAtLeast(g, weakest, "weakest ", lines);
}

double JudgeRatio(const DesignGoal& g, const BearingLevels& diagram,
                  std::vector<std::string>* lines) {
  double a = kNoLevel;
  double b = kNoLevel;
  Sector(g.bearing, 0, [&](long d) { a = std::max(a, diagram.level(d)); });
  Sector(g.other, 0, [&](long d) { b = std::max(b, diagram.level(d)); });
  // Levels are in dB, so the ratio is a difference: A at -3 and B at -23 reach 20 dB.
  return JudgeAtLeast(g, a - b, "", lines);
}

double JudgeGoal(const DesignGoal& g, const BearingLevels& diagram,
                 std::vector<std::string>* lines) {
  switch (g.kind) {
    case DesignGoal::Kind::kNull:
      return JudgeNull(g, diagram, lines);
    case DesignGoal::Kind::kMax:
      return JudgeMax(g, diagram, lines);
    case DesignGoal::Kind::kFloor:
      return JudgeFloor(g, diagram, lines);
    case DesignGoal::Kind::kRatio:
      return JudgeRatio(g, diagram, lines);
  }
  return 0;
}

}  // namespace

double JudgeGoals(const std::vector<DesignGoal>& goals, const BearingLevels& diagram,
                  std::vector<std::string>* lines) {
  // A diagram without a level anywhere (every term cancelled) meets no goal.
  if (!(diagram.peak > kNoLevel)) {
    if (lines) lines->push_back("no level in any direction: the antennas cancel everywhere");
    return std::numeric_limits<double>::infinity();
  }
  double score = 0;
  for (const DesignGoal& g : goals) score += JudgeGoal(g, diagram, lines);
  return score;
}

}  // namespace lobemap::engine
