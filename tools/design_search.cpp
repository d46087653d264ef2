/*
 * Finds the settings of a two-antenna array that best meet a list of goals, by scoring points on a
 * grid and then walking downhill from the best of them. A goal or range typed by the user is split
 * at its colons, checked and turned into numbers, and ranges become axes counted in whole ticks.
 * SearchDesign builds one Search and one Grid, scores the grid in blocks on worker threads, picks
 * seeds that lie apart, refines them, and ranks what they reach. The scoring path goes from a
 * point to its values, to the summed field, to a single number where smaller is better. Workers
 * share the constant Search, whose one changing member is an atomic counter, and write results
 * only into slots of their own.
 */
#include "tools/design_search.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <limits>

#include "model/checked_math.h"
#include "model/loaded_antenna.h"
#include "model/number_format.h"
#include "model/program_error.h"
#include "tools/ordered_work.h"
#include "tools/physical_model.h"
#include "tools/tool_error.h"

namespace lobemap::tools {
namespace {

// --- Goals ----------------------------------------------------------------------------------

std::vector<std::string> Fields(const std::string& text) {
  // Empty fields are kept, so "10::5" gives "10", "" and "5", and an empty text gives one empty
  // field. The result therefore has at least one element, which ParseGoal relies on when it reads
  // numbers[0].
  std::vector<std::string> fields;
  std::size_t from = 0;
  for (;;) {
    const std::size_t colon = text.find(':', from);
    // At the last field colon is npos; the count is then still larger than what remains, and
    // substr stops at the end of the text.
    fields.push_back(text.substr(from, colon - from));
    if (colon == std::string::npos) return fields;
    from = colon + 1;
  }
}

// The whole text must be one finite number: "12x" fails because reading stops before the end, and
// "inf" or "nan", which from_chars accepts, fail the finite test.
std::optional<double> Number(const std::string& text) {
  double value = 0;
  const char* begin = text.data();
  // from_chars takes a minus sign but no plus, so a leading plus is stepped over here.
  if (!text.empty() && *begin == '+') ++begin;
  const auto [end, ec] = std::from_chars(begin, text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// Degrees as a bearing from 0 up to 360.
double Bearing(double degrees) {
  // fmod keeps the sign of its first operand, so -30 stays -30 and needs the added turn to become
  // 330, while 370 gives 10 at once.
  const double b = std::fmod(degrees, 360.0);
  return b < 0 ? b + 360.0 : b;
}

// Six significant digits at most, without trailing zeros; the two bytes added are the degree sign
// in UTF-8.
std::string Degrees(double value) {
  char text[32];
  const auto end =
      std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6).ptr;
  return std::string(text, end) + "\xC2\xB0";
}

// A level or a difference of levels to two decimals, with its unit.
std::string Db(double value) {
  // kNoLevel stands for a bearing without a level, so it and differences made from it print as
  // infinite instead of as a misleading figure.
  if (value <= -999) return "-Inf dB";
  if (value >= 999) return "Inf dB";
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2).ptr;
  return std::string(text, end) + " dB";
}

// --- Settings as values typed ---------------------------------------------------------------

// Each searched value moves in ticks of its resolution; its text is the tick count in decimal
// with that many places, and its single is what the program reads from that text.
struct Axis {
  int decimals = 2;
  long low = 0;  // ticks
  long high = 0;
  bool searched = false;
  // When set, it overrides the ticks: AxisValue and AxisText ignore the tick count they are given.
  std::optional<float> held;  // the value of an axis not searched
};

// Turns a range into ticks that lie within it. A held value is kept as given and not rounded to a
// tick, so it may be finer than the axis resolution.
Axis MakeAxis(const SearchRange& range, int decimals) {
  Axis axis;
  axis.decimals = decimals;
  if (!range.searched()) {
    axis.held = static_cast<float>(range.low);
    return axis;
  }
  const double scale = std::pow(10.0, decimals);
  // The slack of a millionth of a tick absorbs binary rounding. With two decimals, 1.1 * 100 comes
  // out just above 110 and a bare ceil would give 111; 0.29 * 100 comes out just below 29 and a
  // bare floor would give 28.
  axis.low = static_cast<long>(std::ceil(range.low * scale - 1e-6));
  axis.high = static_cast<long>(std::floor(range.high * scale + 1e-6));
  // A range that holds one tick only is no longer searched: 0.095 to 0.105 at two decimals gives
  // low and high both 10, and the axis is held at 0.1.
  axis.searched = axis.high > axis.low;
  if (!axis.searched) axis.held = TickValue(axis.low, decimals);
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

// A point of the search: ticks of phase, spacing, split and antenna 2's azimuth.
using Point = std::array<long, 4>;
constexpr std::size_t kPhase = 0;
constexpr std::size_t kSpacing = 1;
constexpr std::size_t kSplit = 2;
constexpr std::size_t kAzimuth2 = 3;

// Stands in for a level that LevelDb does not give. It lies far below real levels, so it wins no
// maximum and counts as a very deep null.
constexpr double kNoLevel = -999;
constexpr double kShortWeight = 1000;  // a dB short of a goal weighs as much as 1000 dB of null

// Scores points for one array and one set of goals. It keeps references to both, so they must
// outlive it. After construction only the counter changes, which lets several workers call Score
// on the same object.
class Search {
 public:
  Search(const DesignArray& array, const std::vector<DesignGoal>& goals)
      : array_(array), goals_(goals) {
    axes_[kPhase] = MakeAxis(array.phase, 2);
    axes_[kSpacing] = MakeAxis(array.spacing, 2);
    axes_[kSplit] = MakeAxis(array.split, 0);
    axes_[kAzimuth2] = MakeAxis(array.azimuth2, 1);
    // With the azimuth held, antenna 2 is the same for every point, so it is loaded once here. An
    // error raised by this load leaves the constructor; Score does not turn it into a bad score.
    if (!axes_[kAzimuth2].searched) {
      fixed_ant2_ =
          LoadAntenna2(StartAntenna2(), array.ant2_pattern, AxisValue(axes_[kAzimuth2], 0)).field;
    }
  }

  const Axis& axis(std::size_t k) const { return axes_[k]; }

  // The values with the texts that give them when typed.
  DesignSetting Setting(const Point& p) const {
    DesignSetting s = Values(p);
    s.phase_text = AxisText(axes_[kPhase], p[kPhase]);
    s.spacing_text = AxisText(axes_[kSpacing], p[kSpacing]);
    s.azimuth2_text = AxisText(axes_[kAzimuth2], p[kAzimuth2]);
    return s;
  }

  // The values alone, without their texts: what the search scores.
  DesignSetting Values(const Point& p) const {
    // Leaving out the texts spares building strings for tens of thousands of points; Setting adds
    // them for the few results that are kept.
    DesignSetting s;
    s.phase2_deg = AxisValue(axes_[kPhase], p[kPhase]);
    s.spacing_deg = AxisValue(axes_[kSpacing], p[kSpacing]);
    s.azimuth2 = AxisValue(axes_[kAzimuth2], p[kAzimuth2]);
    s.split = static_cast<int>(AxisValue(axes_[kSplit], p[kSplit]));
    return s;
  }

  // The diagram of a setting; raises the program's error as the sum does.
  CombinedField Field(const DesignSetting& s) const {
    // A searched azimuth turns antenna 2 anew at each call. The result stays local and fixed_ant2_
    // is only read, so concurrent calls do not disturb each other.
    const AzimuthArray ant2 =
        axes_[kAzimuth2].searched
            ? LoadAntenna2(StartAntenna2(), array_.ant2_pattern, s.azimuth2).field
            : fixed_ant2_;
    return array_.physical ? ComputePhysicalField(array_.ant1_field, ant2, s.spacing_deg,
                                                  s.phase2_deg, array_.freq_mhz)
                           : ComputeCombinedField(array_.ant1_field, ant2, s.spacing_deg,
                                                  s.phase2_deg, array_.freq_mhz);
  }

  // The score of a point, smaller better; a setting the program cannot compute scores worst.
  double Score(const Point& p) const {
    // Counted before the computation, so settings that fail are included in the number evaluated.
    ++evaluated_;
    try {
      const DesignSetting s = Values(p);
      return Judge(Field(s), static_cast<float>(s.split), nullptr);
    } catch (const ProgramError&) {
      // Infinity sorts behind every finite score and is never below another in Refine, and
      // SearchDesign uses isfinite to leave such points out.
      return std::numeric_limits<double>::infinity();
    }
  }

  // The score, and with `lines` how far each goal is met.
  double Judge(const CombinedField& sum, float split, std::vector<std::string>* lines) const {
    // Goals add up into one score. The same code serves the search, with `lines` null, and the
    // report, where it appends one line per goal in the order of the goals; both therefore judge
    // by the same rules.
    const auto level = [&](std::size_t index) {
      const std::optional<float> db = LevelDb(sum.result_field[index], split);
      return db ? static_cast<double>(*db) : kNoLevel;
    };
    // The indices of the whole degrees of a sector: bearing b is index 360 - b.
    const auto sector = [&](double bearing, double width, auto&& visit) {
      // Only whole degrees inside the sector count, and the small slack keeps ends that fall on a
      // whole degree. A bearing of 355 with width 20 runs from 345 to 365; with width 0 the
      // nearest whole degree is taken.
      const auto first = static_cast<long>(std::ceil(bearing - width / 2 - 1e-9));
      const auto last = static_cast<long>(std::floor(bearing + width / 2 + 1e-9));
      const long lo = width > 0 ? first : std::lround(bearing);
      const long hi = width > 0 ? last : lo;
      for (long b = lo; b <= hi; ++b) {
        // The inner remainder brings b into 0 to 359 even when negative: -10 becomes 350 and index
        // 10, 365 becomes 5 and index 355. Bearing 0 lands on index 0, and its second entry at 360
        // is visited as well.
        const auto index = static_cast<std::size_t>((360 - ((b % 360) + 360) % 360) % 360);
        visit(index);
        if (index == 0) visit(360);
      }
    };
    const double peak = level(static_cast<std::size_t>(sum.max_az));
    double score = 0;
    for (const DesignGoal& g : goals_) {
      switch (g.kind) {
        case DesignGoal::Kind::kNull: {
          double worst = kNoLevel;
          sector(static_cast<double>(g.bearing), static_cast<double>(g.width),
                 [&](std::size_t i) { worst = std::max(worst, level(i)); });
          // The highest level in the sector is the null's depth, so one strong bearing spoils it.
          // It enters the score unweighted: a null 1 dB deeper lowers the score by 1.
          score += worst;
          if (lines) {
            lines->push_back(g.text + ": " + (g.width > 0 ? "at most " : "") + Db(worst) +
                             (g.width > 0 ? " across the sector" : "") + ", " + Db(peak - worst) +
                             " below the peak");
          }
          break;
        }
        case DesignGoal::Kind::kMax: {
          double there = kNoLevel;
          sector(static_cast<double>(g.bearing), 0,
                 [&](std::size_t i) { there = std::max(there, level(i)); });
          const double short_by = std::max(0.0, peak - there);
          // The shortfall dominates: a bearing 0.5 dB below the peak costs 500. The tiny second
          // term only separates settings that are otherwise equal, in favour of the stronger level
          // on the bearing.
          score += kShortWeight * short_by - 1e-3 * there;
          if (lines) {
            const double at = Bearing(360.0 - static_cast<double>(sum.max_az));
            lines->push_back(g.text + ": main lobe at " + Degrees(at) +
                             (short_by <= 0 ? ", met"
                                            : ", " + Degrees(static_cast<double>(g.bearing)) +
                                                  " is " + Db(short_by) + " below the peak"));
          }
          break;
        }
        case DesignGoal::Kind::kFloor: {
          double weakest = 1e9;
          sector(static_cast<double>(g.bearing), static_cast<double>(g.width),
                 [&](std::size_t i) { weakest = std::min(weakest, level(i)); });
          // Nothing is gained above the floor. With a floor of -3 dB and a weakest level of -5 dB
          // the shortfall is 2 dB and costs 2000; at -3 dB or more it costs nothing.
          const double short_by = std::max(0.0, static_cast<double>(g.db) - weakest);
          score += kShortWeight * short_by;
          if (lines) {
            lines->push_back(g.text + ": weakest " + Db(weakest) +
                             (short_by <= 0 ? ", met" : ", " + Db(short_by) + " short"));
          }
          break;
        }
        case DesignGoal::Kind::kRatio: {
          double a = kNoLevel;
          double b = kNoLevel;
          sector(static_cast<double>(g.bearing), 0,
                 [&](std::size_t i) { a = std::max(a, level(i)); });
          sector(static_cast<double>(g.other), 0,
                 [&](std::size_t i) { b = std::max(b, level(i)); });
          // Levels are in dB, so the ratio is a difference: -1 dB at A and -21 dB at B give 20 dB,
          // and a goal of 25 dB is then 5 dB short and costs 5000.
          const double ratio = a - b;
          const double short_by = std::max(0.0, static_cast<double>(g.db) - ratio);
          score += kShortWeight * short_by;
          if (lines) {
            lines->push_back(g.text + ": " + Db(ratio) +
                             (short_by <= 0 ? ", met" : ", " + Db(short_by) + " short"));
          }
          break;
        }
      }
    }
    return score;
  }

  std::size_t evaluated() const { return evaluated_.load(); }

 private:
  const DesignArray& array_;
  const std::vector<DesignGoal>& goals_;
  std::array<Axis, 4> axes_;
  AzimuthArray fixed_ant2_{};
  // Mutable so that the const Score can count, and atomic because workers count at the same time
  // while progress reads the total.
  mutable std::atomic<std::size_t> evaluated_{0};
};

// The coarse grid: about this many points in all.
constexpr std::size_t kGridPoints = 60000;
// Points scored as one piece of work, which also sets how often the grid stage reports progress.
constexpr std::size_t kGridBlock = 256;
// Grid points refined, and steps a refinement may take at the most.
constexpr std::size_t kRefined = 16;
// Moves and halvings of the step both use up this limit.
constexpr std::size_t kMostSteps = 200;

// The grid is the product of the four value lists and is never stored as points; a single index
// stands for a point, which makes it easy to share out among workers.
struct Grid {
  std::array<std::vector<long>, 4> values;  // the ticks of each axis on the grid
  std::size_t size() const {
    std::size_t n = 1;
    for (const auto& v : values) n *= v.size();
    return n;
  }
  // Reads k as a number with mixed bases, the first axis changing fastest. With list sizes 3, 2, 1
  // and 1, k = 4 takes entry 4 % 3 = 1 of the first list and then 4 / 3 = 1 of the second. k must
  // be below size().
  Point At(std::size_t k) const {
    Point p{};
    for (std::size_t a = 0; a < 4; ++a) {
      p[a] = values[a][k % values[a].size()];
      k /= values[a].size();
    }
    return p;
  }
  // Ticks between neighbouring grid values of an axis (1 for an axis held).
  long Step(std::size_t a) const {
    return values[a].size() > 1 ? std::max(1L, (values[a].back() - values[a].front()) /
                                                   static_cast<long>(values[a].size() - 1))
                                : 1;
  }
};

// Every split tick is on the grid, as a split is a discrete choice. The remaining points are
// shared equally among the searched continuous axes: 4 splits and 2 such axes leave 15000 points,
// whose square root gives 122 values an axis.
Grid MakeGrid(const Search& search) {
  Grid grid;
  std::size_t continuous = 0;
  for (std::size_t a : {kPhase, kSpacing, kAzimuth2}) continuous += search.axis(a).searched;
  const Axis& split = search.axis(kSplit);
  for (long s = split.low; s <= split.high; ++s) grid.values[kSplit].push_back(s);
  const double per_axis = continuous == 0
                              ? 1
                              : std::pow(static_cast<double>(kGridPoints) /
                                             static_cast<double>(grid.values[kSplit].size()),
                                         1.0 / static_cast<double>(continuous));
  for (std::size_t a : {kPhase, kSpacing, kAzimuth2}) {
    const Axis& axis = search.axis(a);
    const long span = axis.high - axis.low;
    // An axis with fewer ticks than its share takes them all, so no value appears twice. The
    // bounds given to clamp are in order because a searched axis has a span of at least 1.
    const long count = axis.searched ? std::clamp(static_cast<long>(per_axis), 2L, span + 1) : 1;
    for (long k = 0; k < count; ++k) {
      // Multiplying before dividing spreads the remainder and hits both ends exactly: a span of
      // 100 in 4 values gives 0, 33, 66 and 100. A count of 1 is handled apart because it would
      // divide by zero.
      grid.values[a].push_back(count == 1 ? axis.low : axis.low + span * k / (count - 1));
    }
  }
  return grid;
}

// Steps down from a point: the best neighbour at the present step of every searched axis, the
// steps halved when none is better, until each is one tick.
std::pair<Point, double> Refine(const Search& search, const Grid& grid, Point at, double score) {
  // Starts at the grid spacing, so the first moves reach about as far as the neighbouring grid
  // points. The split moves by 1 from the start.
  std::array<long, 4> step{};
  std::vector<std::size_t> axes;
  for (std::size_t a = 0; a < 4; ++a) {
    step[a] = a == kSplit ? 1 : grid.Step(a);
    if (search.axis(a).searched) axes.push_back(a);
  }
  for (std::size_t taken = 0; taken < kMostSteps; ++taken) {
    Point best = at;
    double best_score = score;
    std::size_t combos = 1;
    // Each searched axis can go down, stay or go up, so diagonal neighbours are tried too; this
    // lets the walk follow a valley that lies across the axes. Four axes give 81 combinations, one
    // of them the point itself.
    for (std::size_t k = 0; k < axes.size(); ++k) combos *= 3;
    for (std::size_t c = 0; c < combos; ++c) {
      Point p = at;
      std::size_t code = c;
      bool moved = false;
      for (std::size_t a : axes) {
        // The base-3 digits of c are the moves: with two axes c = 5 has digits 2 and 1, which
        // means up on the first and no move on the second.
        const long d = static_cast<long>(code % 3) - 1;
        code /= 3;
        if (d == 0) continue;
        const Axis& axis = search.axis(a);
        p[a] = std::clamp(at[a] + d * step[a], axis.low, axis.high);
        // At the end of a range clamping can undo a move. A combination that ends where it began
        // is skipped, which saves a costly evaluation.
        moved = moved || p[a] != at[a];
      }
      if (!moved) continue;
      const double s = search.Score(p);
      // Strictly smaller, so every move lowers the score and the walk cannot circle among points
      // of equal score.
      if (s < best_score) {
        best_score = s;
        best = p;
      }
    }
    if (best != at) {
      at = best;
      score = best_score;
      continue;
    }
    bool finer = false;
    for (std::size_t a : axes) {
      if (step[a] > 1) {
        // Rounding up makes the step reach exactly 1 and never 0: 5, 3, 2, 1. If all steps are 1
        // already and no neighbour is better, the walk is done.
        step[a] = (step[a] + 1) / 2;
        finer = true;
      }
    }
    if (!finer) break;
  }
  return {at, score};
}

}  // namespace

// With two decimals 5 is padded to "005" and becomes "0.05", 1250 becomes "12.5" and 1200 becomes
// "12".
std::string TickText(long ticks, int decimals) {
  const bool negative = ticks < 0;
  std::string digits = std::to_string(negative ? -ticks : ticks);
  if (decimals > 0) {
    if (digits.size() <= static_cast<std::size_t>(decimals)) {
      digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
    }
    digits.insert(digits.size() - static_cast<std::size_t>(decimals), 1, '.');
    while (digits.back() == '0') digits.pop_back();
    // Zeros are dropped only after a point was put in, so with no decimals 10 stays "10". The
    // point stops the dropping and is then removed itself if nothing follows it.
    if (digits.back() == '.') digits.pop_back();
  }
  return negative && digits != "0" ? "-" + digits : digits;
}

float TickValue(long ticks, int decimals) {
  // Both operands are exact and the quotient is rounded once, to the double nearest the
  // decimal, as reading the text does.
  return ToSingle(static_cast<double>(ticks) / std::pow(10.0, decimals));
}

// An option other than the first three is read as a ratio, so callers must pass only the four goal
// options. The text is kept without the two dashes, to head the goal's report line.
DesignGoal ParseGoal(const std::string& option, const std::string& text) {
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
  goal.text = option.substr(2) + " " + text;
  if (option == "--null") {
    if (numbers.size() > 2) throw bad("a null is BEARING or BEARING:WIDTH");
    goal.kind = DesignGoal::Kind::kNull;
    goal.width = numbers.size() == 2 ? static_cast<float>(numbers[1]) : 0;
  } else if (option == "--max") {
    if (numbers.size() != 1) throw bad("the main lobe is one BEARING");
    goal.kind = DesignGoal::Kind::kMax;
  } else if (option == "--floor") {
    if (numbers.size() != 3) throw bad("a floor is BEARING:WIDTH:DB");
    goal.kind = DesignGoal::Kind::kFloor;
    goal.width = static_cast<float>(numbers[1]);
    goal.db = static_cast<float>(numbers[2]);
  } else {
    if (numbers.size() != 3) throw bad("a ratio is A:B:DB");
    goal.kind = DesignGoal::Kind::kRatio;
    goal.other = static_cast<float>(Bearing(numbers[1]));
    goal.db = static_cast<float>(numbers[2]);
  }
  // Kinds without a width leave it at 0 and pass.
  if (goal.width < 0 || goal.width > 360) throw bad("the width is 0 to 360 degrees");
  goal.bearing = static_cast<float>(Bearing(numbers[0]));
  return goal;
}

SearchRange ParseSearchRange(const std::string& option, const std::string& text) {
  const std::vector<std::string> fields = Fields(text);
  const std::optional<double> low = fields.size() == 2 ? Number(fields[0]) : std::nullopt;
  const std::optional<double> high = fields.size() == 2 ? Number(fields[1]) : std::nullopt;
  // Written as a negated comparison, so equal ends are refused along with reversed ones; a text
  // without exactly two fields has already left both values empty.
  if (!low || !high || !(*low < *high)) {
    throw ToolError(kExitBadInput,
                    option + " " + text + ": a search range is LOW:HIGH, LOW below HIGH");
  }
  // Bounds the tick counts: at two decimals 1e6 becomes 1e8 ticks, which fits even a 32-bit long.
  if (std::fabs(*low) > 1e6 || std::fabs(*high) > 1e6) {
    throw ToolError(kExitBadInput, option + " " + text + ": a search range lies within 1e6");
  }
  return {*low, *high};
}

DesignOutcome SearchDesign(const DesignArray& array, const std::vector<DesignGoal>& goals,
                           std::size_t keep, unsigned threads,
                           const std::function<void(std::size_t, std::size_t)>& progress) {
  const auto start = std::chrono::steady_clock::now();
  const Search search(array, goals);
  const Grid grid = MakeGrid(search);
  const std::size_t points = grid.size();
  // The planned work: the grid, then about a hundred steps for each point refined.
  const std::size_t planned = points + kRefined * 100;

  // Sized before the workers start and never resized; blocks do not overlap, so each entry has a
  // single writer and needs no lock.
  std::vector<double> scores(points);
  // Rounded up so that a partial last block is included: 600 points make 3 blocks, the last one
  // ending at 600 through the min above its loop.
  const std::size_t blocks = (points + kGridBlock - 1) / kGridBlock;
  RunInOrder(
      blocks, threads,
      [&](std::size_t block, std::string&) {
        const std::size_t last = std::min(points, (block + 1) * kGridBlock);
        for (std::size_t k = block * kGridBlock; k < last; ++k)
          scores[k] = search.Score(grid.At(k));
      },
      [&](const std::string&) { progress(search.evaluated(), planned); });
  if (blocks > 0) progress(search.evaluated(), planned);

  // The best grid points, each a twentieth of a range (and two grid steps) or more from those
  // taken before it in some value, so that the points refined lie in different valleys.
  std::array<long, 4> apart{};
  for (std::size_t a = 0; a < 4; ++a) {
    // For 36000 ticks in 244 grid values the step is 148, so two steps are 296 and the twentieth,
    // 1800, decides. On a coarse grid the two steps decide instead. The entry for the split is not
    // used, since any difference in split sets points apart.
    apart[a] = std::max(2 * grid.Step(a), (search.axis(a).high - search.axis(a).low) / 20);
  }
  std::vector<std::size_t> order(points);
  for (std::size_t k = 0; k < points; ++k) order[k] = k;
  // The stable sort keeps equal scores in grid order, so the choice of seeds does not depend on
  // which worker finished first.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return scores[a] < scores[b]; });
  std::vector<Point> seeds;
  for (std::size_t k : order) {
    // Scores are ascending, so the first one that is not finite means that no computable point is
    // left. There may be fewer seeds than kRefined, or none, and then the outcome has no results.
    if (seeds.size() == kRefined || !std::isfinite(scores[k])) break;
    const Point p = grid.At(k);
    const bool near = std::any_of(seeds.begin(), seeds.end(), [&](const Point& q) {
      if (p[kSplit] != q[kSplit]) return false;
      for (std::size_t a : {kPhase, kSpacing, kAzimuth2}) {
        if (std::labs(p[a] - q[a]) > apart[a]) return false;
      }
      return true;
    });
    if (!near) seeds.push_back(p);
  }

  std::vector<std::pair<Point, double>> refined(seeds.size());
  RunInOrder(
      seeds.size(), threads,
      [&](std::size_t k, std::string&) {
        // Here k counts seeds, not grid points, so scores[k] would belong to another point; the
        // seed is scored again instead.
        refined[k] = Refine(search, grid, seeds[k], search.Score(seeds[k]));
      },
      [&](const std::string&) { progress(search.evaluated(), planned); });

  std::stable_sort(refined.begin(), refined.end(),
                   [](const auto& a, const auto& b) { return a.second < b.second; });
  DesignOutcome outcome;
  for (const auto& [found, score] : refined) {
    const auto& p = found;  // a lambda below sees it (clang 14 lets no lambda see a binding)
    if (outcome.best.size() == keep) break;
    // Different seeds can walk down to the same point. Comparing ticks finds this exactly, and
    // such a point is listed once, so fewer than `keep` results may come back.
    const bool again = std::any_of(outcome.best.begin(), outcome.best.end(),
                                   [&](const DesignResult& r) { return r.point == p; });
    if (again || !std::isfinite(score)) continue;
    DesignResult result;
    result.point = p;
    result.setting = search.Setting(p);
    result.setting.score = score;
    // Refinement returns only the point and its score, so the diagram is computed again for the
    // kept results.
    result.field = search.Field(result.setting);
    // Called for its report lines alone; the score was already stored, and this call does not add
    // to the number evaluated.
    search.Judge(result.field, static_cast<float>(result.setting.split), &result.goal_lines);
    outcome.best.push_back(std::move(result));
  }
  outcome.evaluated = search.evaluated();
  outcome.took = std::chrono::steady_clock::now() - start;
  return outcome;
}

}  // namespace lobemap::tools
