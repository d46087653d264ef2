/*
 * Reads mask files, refuses goals that contradict each other, and scores a site's diagrams against
 * the goals as a single merit that a search can lower. Judging has a fixed order: the judge's
 * constructor computes the horizontal diagram and its maximum, each goal then takes the next slot
 * of the judgement and fills it with residuals in dB, closing a slot sets its value to the worst
 * residual, and the last step folds the values into the merit. For a bounded goal a residual above
 * 0 is a miss; for a null it is the level relative to the maximum.
 */
#include "engine/array_goals.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/output_file.h"
#include "engine/tool_error.h"
#include "model/figure_format.h"

namespace lobemap::engine {
namespace {

// Levels below this, relative to the maximum, count as this: an exact null is -inf, and the
// search must not chase the last bits of rounding below it.
constexpr double kDeepest = -200;
constexpr double kWeight = 1000;  // a dB missed weighs as much as 1000 dB of null
// The beam tilt is met when the level at the wanted angle is within this of the vertical
// maximum.
constexpr double kTiltToleranceDb = 0.1;
// The main lobe is on its bearing when the level there is within this of the maximum: the
// levels' last decimal.
constexpr double kLobeToleranceDb = 0.01;
// The vertical diagram's step and extent for the vertical goals: the front half, depression
// -90 (straight up) to 90 (straight down).
constexpr double kVerticalStep = 0.25;

// An exact null (-inf) or a NaN becomes kNoLevel here, so that the comparisons and differences
// below can treat it as an ordinary level. LevelText turns it back into -inf for the messages.
double Finite(double level) {
  return std::isfinite(level) ? level : kNoLevel;
}

// Splits at commas and trims spaces and a trailing carriage return from each cell; there is no
// quoting. Empty cells are kept: "10,,-3" gives three cells, and an empty line gives one empty
// cell, which ReadMask takes as a blank line.
std::vector<std::string> CsvCells(const std::string& line) {
  std::vector<std::string> cells;
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = line.find(',', from);
    // Without a further comma the count is npos - from, which substr cuts to the end of the line.
    std::string cell = line.substr(from, comma - from);
    while (!cell.empty() && (cell.back() == ' ' || cell.back() == '\r')) cell.pop_back();
    while (!cell.empty() && cell.front() == ' ') cell.erase(cell.begin());
    cells.push_back(cell);
    if (comma == std::string::npos) return cells;
    from = comma + 1;
  }
}

// `bound` picks the minimum or the maximum of a row. The rows must ascend, as ReadMask ensures.
// With -20 dB at bearing 10 and -10 dB at 20, bearing 15 gives f = 0.5 and so -15 dB.
template <class Bound>
std::optional<double> Interpolated(const std::vector<MaskRow>& rows, double bearing, Bound bound) {
  if (rows.empty() || bearing < rows.front().bearing || bearing > rows.back().bearing) {
    return std::nullopt;
  }
  for (std::size_t k = 0; k < rows.size(); ++k) {
    // A bearing that has its own row is answered from that row alone, so its bound holds even
    // where the neighbours leave theirs out, and the last row needs no successor.
    if (rows[k].bearing == bearing) return bound(rows[k]);
    if (k + 1 < rows.size() && bearing < rows[k + 1].bearing) {
      const std::optional<double> a = bound(rows[k]);
      const std::optional<double> b = bound(rows[k + 1]);
      // A bound missing at either end leaves the whole stretch between the two rows unbounded.
      if (!a || !b) return std::nullopt;
      const double f = (bearing - rows[k].bearing) / (rows[k + 1].bearing - rows[k].bearing);
      return *a + f * (*b - *a);
    }
  }
  return std::nullopt;
}

// The front half of the vertical diagram through a bearing: levels at depressions from -90 to
// 90 in steps of kVerticalStep, in the judge's buffers.
struct FrontCut {
  // References into the judge's buffers: the cut is valid only until the next VerticalFront on the
  // same buffers.
  std::vector<double>& depression;
  std::vector<double>& level;
  std::size_t peak = 0;  // the highest sample
  std::size_t beam = 0;  // the main beam's peak
};

// Samples the cut into the cleared buffers and finds its highest sample. `beam` is left at 0: the
// caller must set it before FirstNull is used.
FrontCut VerticalFront(const Array& array, double bearing, JudgeBuffers& buffers) {
  FrontCut cut{buffers.depression, buffers.level};
  cut.depression.clear();
  cut.level.clear();
  // 180 / 0.25 = 720 steps, hence 721 samples with both ends. Sample k lies at depression -90 + k
  // / 4, so the horizon is sample 360; BeamAt inverts the same formula.
  const auto n = static_cast<std::size_t>(std::lround(180 / kVerticalStep));
  for (std::size_t k = 0; k <= n; ++k) {
    const double depression = -90 + static_cast<double>(k) * kVerticalStep;
    // The vertical diagram's own angle: 0 the horizon ahead, 90 down, 270 up.
    const Direction d =
        VerticalAngleDirection(bearing, depression < 0 ? depression + 360 : depression);
    cut.depression.push_back(depression);
    cut.level.push_back(Finite(array.GainDb(d.bearing, d.elevation)));
    // Strictly greater, so that of equal peaks the uppermost is kept.
    if (cut.level.back() > cut.level[cut.peak]) cut.peak = k;
  }
  return cut;
}

// The first local minimum walking from the beam's peak by `dir` (+1 down, -1 up), or the end.
std::size_t FirstNull(const FrontCut& cut, int dir) {
  std::size_t k = cut.beam;
  for (;;) {
    // Signed, because a step up from sample 0 would wrap around in an unsigned index.
    const long next = static_cast<long>(k) + dir;
    if (next < 0 || next >= static_cast<long>(cut.level.size())) return k;
    // Only a rise ends the walk: samples of equal level are passed over, so a flat stretch on the
    // lobe's side is not taken for a null.
    if (cut.level[static_cast<std::size_t>(next)] > cut.level[k]) return k;
    k = static_cast<std::size_t>(next);
  }
}

std::string Pct(double value) {
  return Level(value) + " %";
}

// One row of a mask; `where` is "FILE:LINE: " for the messages.
MaskRow ParseMaskRow(const std::vector<std::string>& cells, const std::string& where) {
  const auto bad = [&](const std::string& why) { return ToolError(kExitBadInput, where + why); };
  if (cells.size() != 3) throw bad("expected 3 cells: bearing_deg,min_rel_db,max_rel_db");
  MaskRow row;
  const std::optional<double> bearing = GoalNumber(cells[0]);
  // 360 is allowed beside 0, so that a mask can close the circle with a last row of its own.
  if (!bearing || *bearing < 0 || *bearing > 360) throw bad("the bearing is 0 to 360 degrees");
  row.bearing = *bearing;
  for (std::size_t k = 1; k < 3; ++k) {
    // An empty cell leaves the bound unset, which means no bound and not 0 dB.
    if (cells[k].empty()) continue;
    const std::optional<double> level = GoalNumber(cells[k]);
    if (!level || *level > 0 || *level < -300) {
      std::string why = "\"";
      why += cells[k];
      why += "\" is not a level of 0 dB or below relative to the maximum";
      throw bad(why);
    }
    (k == 1 ? row.min_rel : row.max_rel) = level;
  }
  // Equal bounds pass: they pin the level to one value.
  if (row.min_rel && row.max_rel && *row.min_rel > *row.max_rel) {
    throw bad("the minimum lies above the maximum: no level can meet the row");
  }
  return row;
}

// The goals judged one by one on a site's diagrams, into a judgement whose goals keep the room
// of their names and residuals from the last setting; the details are written only when asked.
class Judge {
 public:
  Judge(const Array& array, const ArrayGoals& goals, bool details, JudgeBuffers& buffers,
        ArrayJudgement& into)
      : array_(array),
        goals_(goals),
        details_(details),
        unit_(GainUnitName(array.unit())),
        buffers_(buffers),
        j_(into) {
    // The step of 1 degree makes the index of a level its bearing in whole degrees, which At and
    // every loop over bearings rely on.
    HorizontalDiagramInto(array, goals.elevation_deg, 1.0, buffers.diagram, j_.horizontal);
    const std::vector<double>& levels = j_.horizontal.levels;
    for (std::size_t i = 1; i < levels.size(); ++i) {
      if (levels[i] > levels[peak_index_]) peak_index_ = i;
    }
    // The maximum is the reference of the null and mask levels, so a diagram without a finite
    // level cannot be judged and is refused before any goal is looked at.
    peak_ = Finite(levels[peak_index_]);
    if (!(peak_ > kNoLevel)) throw ArraySiteError("no level in any direction: the antennas cancel");
  }

  void Horizontal(const DesignGoal& g) {
    switch (g.kind) {
      case DesignGoal::Kind::kNull: {
        // Not a bounded goal: it is never missed, only more or less deep. The residuals are
        // relative to the maximum and stop at kDeepest, while `worst` keeps the absolute level for
        // the detail.
        GoalState& s = Next(false);
        s.goal = g.text;
        double worst = kNoLevel;
        ForSectorBearings(g.bearing, g.width, [&](long b) {
          worst = std::max(worst, At(b));
          s.residuals.push_back(Rel(At(b)));
        });
        Close(s, [&] {
          return (g.width > 0 ? "at most " : "") + LevelText(worst) + ", " + GoalDb(peak_ - worst) +
                 " below the maximum";
        });
        break;
      }
      // Each residual tells how far a bearing rises above the wanted one, less the tolerance; the
      // largest is the one at the maximum and equals `miss`. With the maximum at 12.00 and the
      // wanted bearing at 11.50, the miss is 0.49 dB.
      case DesignGoal::Kind::kMax: {
        GoalState& s = Next(true);
        s.goal = g.text;
        // A bearing of 359.6 rounds to 360, which the remainder brings back to index 0.
        const double there = At(std::lround(g.bearing) % 360);
        const double miss = peak_ - there - kLobeToleranceDb;
        for (long b = 0; b < 360; ++b) s.residuals.push_back(At(b) - there - kLobeToleranceDb);
        Close(s, [&] {
          return "main lobe at " + GoalDegrees(j_.horizontal.angles[peak_index_]) + ", " +
                 GoalDegrees(g.bearing) + " " + GoalDb(peak_ - there) + " below it, " +
                 Verdict(miss);
        });
        break;
      }
      // The floor is an absolute level in the site's unit, not relative to the maximum. A floor of
      // 5 with a weakest bearing of 3.2 is missed by 1.8 dB.
      case DesignGoal::Kind::kFloor: {
        GoalState& s = Next(true);
        s.goal = g.text;
        double weakest = 1e9;
        ForSectorBearings(g.bearing, g.width, [&](long b) {
          weakest = std::min(weakest, At(b));
          s.residuals.push_back(g.db - At(b));
        });
        const double miss = g.db - weakest;
        Close(s, [&] { return "weakest " + LevelText(weakest) + ", " + Verdict(miss); });
        break;
      }
      // One residual: the wanted ratio less the one reached between the two bearings. 25 dB wanted
      // and 22 dB reached is a miss of 3 dB.
      case DesignGoal::Kind::kRatio: {
        GoalState& s = Next(true);
        s.goal = g.text;
        const double ratio = At(std::lround(g.bearing) % 360) - At(std::lround(g.other) % 360);
        const double miss = g.db - ratio;
        s.residuals.push_back(miss);
        Close(s, [&] { return GoalDb(ratio) + ", " + Verdict(miss); });
        break;
      }
    }
  }

  void Mask(const BearingMask& mask) {
    // The bearing closest to (or furthest past) each kind of bound.
    struct Closest {
      // Lower than any miss that can occur, so the first bearing noted replaces it; a bearing
      // still at -1 means that this kind of bound was never met with.
      double miss = -1e9;
      double bearing = -1;
    } low_side, high_side;
    GoalState& s = Next(true);
    s.goal = "mask ";
    s.goal += mask.file;
    std::vector<double>& r = s.residuals;
    // Runs to 360 inclusive: the level there is that of bearing 0, but the mask may bound it
    // differently at its two ends. Which residuals exist depends on the mask alone, not on the
    // levels, so their number stays the same from setting to setting.
    for (std::size_t b = 0; b <= 360; ++b) {
      const double bearing = static_cast<double>(b);
      const double level = Rel(At(static_cast<long>(b % 360)));
      const auto note = [&](double miss, Closest& side) {
        r.push_back(miss);
        if (miss > side.miss) side = {miss, bearing};
      };
      // Both misses are positive on the wrong side of their bound: a level of -12 under a minimum
      // of -10 gives 2, and a level of -12 under a maximum of -15 gives 3.
      if (const std::optional<double> low = mask.MinAt(bearing)) note(*low - level, low_side);
      if (const std::optional<double> high = mask.MaxAt(bearing)) note(level - *high, high_side);
    }
    // A mask that bounds no whole bearing still needs one residual, because Close takes the
    // largest; this one counts as met.
    if (r.empty()) r.push_back(kDeepest);
    Close(s, [&] {
      std::string detail;
      for (const auto& [side, name] : {std::pair{&low_side, "minimum"}, {&high_side, "maximum"}}) {
        if (side->bearing < 0) continue;
        if (!detail.empty()) detail += "; ";
        detail += std::string(name) + " closest at bearing " + GoalDegrees(side->bearing) + ", " +
                  Verdict(side->miss);
      }
      return detail;
    });
  }

  // The cut goes through the bearing of the horizontal maximum, so it moves with the setting. All
  // three goals measure against vmax, the highest sample of the front half, even when the beam is
  // another lobe.
  void Vertical() {
    const double bearing = j_.horizontal.angles[peak_index_];
    FrontCut cut = VerticalFront(array_, bearing, buffers_);
    // With a wanted tilt the nulls are counted from the lobe at that tilt; without one, from the
    // highest lobe.
    cut.beam = goals_.beam_tilt_deg ? BeamAt(cut, *goals_.beam_tilt_deg) : cut.peak;
    const double vmax = cut.level[cut.peak];
    const auto where = [&] { return "beam " + Down(cut.depression[cut.beam]); };
    if (goals_.beam_tilt_deg) {
      const double tilt = *goals_.beam_tilt_deg;
      const Direction d = VerticalAngleDirection(bearing, tilt < 0 ? tilt + 360 : tilt);
      // Computed at the exact tilt and not taken from the nearest sample, so an angle between two
      // samples is judged by its own level.
      const double there = Finite(array_.GainDb(d.bearing, d.elevation));
      const double miss = vmax - there - kTiltToleranceDb;
      GoalState& s = Next(true);
      s.goal = "beam-tilt ";
      s.goal += ShortNumber(tilt);
      s.residuals.push_back(miss);
      Close(s, [&] {
        return where() + ", " + GoalDb(vmax - there) + " below it at " + GoalDegrees(tilt) + ", " +
               Verdict(miss);
      });
    }
    if (goals_.upper_sidelobe_db) {
      const double bound = vmax - *goals_.upper_sidelobe_db;
      const std::size_t upper = FirstNull(cut, -1);
      double highest = kNoLevel;
      GoalState& s = Next(true);
      s.goal = "upper-sidelobe ";
      s.goal += ShortNumber(*goals_.upper_sidelobe_db);
      std::vector<double>& r = s.residuals;
      // One residual for every sample of the cut, those outside the side-lobe region at kDeepest.
      // The null moves with the setting, and a list that ended at it would change its length.
      r.assign(cut.level.size(), kDeepest);
      // From straight up to just above the beam's upper null. With vmax 15 and 18 dB asked for,
      // the bound is -3, and a side lobe at -1 leaves a residual of 2. When the level falls all
      // the way up, `upper` is 0 and no side lobe is found.
      for (std::size_t k = 0; k < upper; ++k) {
        highest = std::max(highest, cut.level[k]);
        r[k] = std::max(kDeepest, cut.level[k] - bound);
      }
      const double miss = std::max(kDeepest, highest - bound);
      Close(s, [&] {
        return where() + ", upper first null " + Down(cut.depression[upper]) +
               ", highest side lobe above it " +
               (highest <= kNoLevel ? std::string("none") : GoalDb(vmax - highest) + " down") +
               ", " + Verdict(miss);
      });
    }
    if (goals_.null_fill_pct) {
      const std::size_t lower = FirstNull(cut, +1);
      const double fill_db = std::max(kDeepest, cut.level[lower] - vmax);
      // The percentage is of field, hence 20 log10: 10 % is -20 dB, and a null 26 dB below the
      // maximum misses it by 6 dB. When no null is found, the last sample's level stands for it.
      const double miss = 20 * std::log10(*goals_.null_fill_pct / 100) - fill_db;
      GoalState& s = Next(true);
      s.goal = "null-fill ";
      s.goal += ShortNumber(*goals_.null_fill_pct);
      s.residuals.push_back(miss);
      Close(s, [&] {
        return where() + ", first null below it " + Down(cut.depression[lower]) + " at " +
               Pct(100 * std::pow(10.0, fill_db / 20)) + " of the maximum's field, " +
               Verdict(miss);
      });
    }
  }

  // With nulls: the highest null level plus kWeight times the worst miss of the bounded goals
  // (when above 0); without: the worst miss.
  void Done() {
    // Drops slots left by an earlier judgement that had more goals, which would otherwise count in
    // the merit.
    j_.goals.resize(next_);
    double worst_miss = -std::numeric_limits<double>::infinity();
    double worst_null = -std::numeric_limits<double>::infinity();
    for (const GoalState& s : j_.goals) {
      double& worst = s.bound ? worst_miss : worst_null;
      worst = std::max(worst, s.value);
    }
    // Still infinite means that no goal was a null. The worst miss then counts even below 0, so a
    // larger margin lowers the merit further.
    if (std::isinf(worst_null)) {
      j_.merit = worst_miss;
    } else {
      // Beside nulls a margin earns nothing: only a miss above 0 counts. Nulls at -35 dB with a
      // worst miss of 0.02 dB give -35 + 20 = -15, worse than nulls at -20 dB with every bound
      // met.
      j_.merit = worst_null + (std::isinf(worst_miss) ? 0 : kWeight * std::max(0.0, worst_miss));
    }
  }

 private:
  // `bearing` must be 0 to 359; the callers reduce 360 to 0 first.
  double At(long bearing) const {
    return Finite(j_.horizontal.levels[static_cast<std::size_t>(bearing)]);
  }
  double Rel(double level) const { return std::max(kDeepest, level - peak_); }
  std::string LevelText(double level) const {
    return Level(level <= kNoLevel ? -std::numeric_limits<double>::infinity() : level) + " " +
           std::string(unit_);
  }
  // A miss of exactly 0 is met, as in GoalState::met().
  static std::string Verdict(double miss) {
    return miss <= 0 ? "met (" + GoalDb(-miss) + " to spare)" : "missed by " + GoalDb(miss);
  }
  static std::string Down(double depression) {
    return depression >= 0 ? GoalDegrees(depression) + " down" : GoalDegrees(-depression) + " up";
  }
  // The main beam at a wanted tilt: the lobe whose slope the angle lies on (uphill from it to
  // its peak), so that another lobe as high elsewhere is a side lobe.
  static std::size_t BeamAt(const FrontCut& cut, double tilt) {
    // The inverse of VerticalFront's sampling: a tilt of 6 gives 96 / 0.25 = sample 384.
    // CheckGoals keeps the tilt between -90 and 90, which keeps the index within the cut.
    auto k = static_cast<std::size_t>(std::lround((tilt + 90) / kVerticalStep));
    const auto higher = [&](long next) {
      return next >= 0 && next < static_cast<long>(cut.level.size()) &&
             cut.level[static_cast<std::size_t>(next)] > cut.level[k];
    };
    for (;;) {
      const long at = static_cast<long>(k);
      // Each step goes to a strictly higher sample, so the climb must end. From a minimum with
      // higher samples on both sides it goes up, toward the smaller index.
      if (higher(at - 1)) {
        --k;
      } else if (higher(at + 1)) {
        ++k;
      } else {
        return k;
      }
    }
  }
  // The next goal's state, its residuals and detail emptied with their room kept.
  GoalState& Next(bool bound) {
    // Adding a slot can move the others, so the reference returned holds only until the next call.
    if (next_ == j_.goals.size()) j_.goals.emplace_back();
    GoalState& s = j_.goals[next_++];
    s.bound = bound;
    s.residuals.clear();
    s.detail.clear();
    return s;
  }
  // The goal's value, the worst of its residuals, and its detail when details are asked for.
  template <class Detail>
  void Close(GoalState& s, const Detail& detail) {
    // Needs at least one residual: with none, the end iterator would be dereferenced.
    s.value = *std::max_element(s.residuals.begin(), s.residuals.end());
    // The detail comes as a callable, so its strings are built only when they are asked for.
    if (details_) s.detail = detail();
  }

  const Array& array_;
  const ArrayGoals& goals_;
  bool details_;
  std::string_view unit_;
  JudgeBuffers& buffers_;
  ArrayJudgement& j_;
  std::size_t next_ = 0;  // goals judged
  std::size_t peak_index_ = 0;
  double peak_ = 0;
};

}  // namespace

std::optional<double> BearingMask::MinAt(double bearing) const {
  return Interpolated(rows, bearing, [](const MaskRow& r) { return r.min_rel; });
}

std::optional<double> BearingMask::MaxAt(double bearing) const {
  return Interpolated(rows, bearing, [](const MaskRow& r) { return r.max_rel; });
}

// Reads the file whole, then line by line: the first line that is not blank must be the header,
// and each later one a row.
BearingMask ReadMask(const std::string& path) {
  const std::string text = ReadWholeFile(path);
  BearingMask mask;
  mask.file = path;
  std::size_t line_number = 0;
  bool header = false;
  for (std::size_t from = 0; from < text.size();) {
    // A last line without a newline ends at the end of the text; `from` then passes the size and
    // the loop stops.
    const std::size_t end = std::min(text.find('\n', from), text.size());
    std::string line = text.substr(from, end - from);
    from = end + 1;
    ++line_number;
    // A UTF-8 byte order mark would otherwise become part of the first header cell and fail the
    // comparison.
    if (line_number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    const std::vector<std::string> cells = CsvCells(line);
    // Blank lines are skipped after being counted, so the messages name the true line.
    if (cells.size() == 1 && cells[0].empty()) continue;
    const std::string where = path + ":" + std::to_string(line_number) + ": ";
    if (!header) {
      if (cells != std::vector<std::string>{"bearing_deg", "min_rel_db", "max_rel_db"}) {
        throw ToolError(kExitBadInput,
                        where + "expected the header bearing_deg,min_rel_db,max_rel_db");
      }
      header = true;
      continue;
    }
    const MaskRow row = ParseMaskRow(cells, where);
    // Refuses an equal bearing as well as a smaller one; Interpolated depends on this order.
    if (!mask.rows.empty() && !(row.bearing > mask.rows.back().bearing)) {
      throw ToolError(
          kExitBadInput,
          where + "the bearings must ascend: a mask gives one envelope at each bearing");
    }
    mask.rows.push_back(row);
  }
  if (!header) throw ToolError(kExitBadInput, path + ": empty: expected a header and rows");
  if (mask.rows.size() < 2) {
    throw ToolError(kExitBadInput, path + ": a mask needs two rows or more");
  }
  return mask;
}

bool ArrayGoals::any() const {
  return !horizontal.empty() || mask || vertical();
}

void CheckGoals(const ArrayGoals& goals) {
  // Throws, so the first contradiction found is the only one reported.
  const auto refuse = [](const std::string& why) { throw ToolError(kExitBadInput, why); };
  if (!goals.any()) {
    refuse(
        "--find needs a goal: --null, --max, --floor, --ratio, --mask, --beam-tilt, "
        "--upper-sidelobe or --null-fill");
  }
  // One flag for each whole bearing under a null, gathered in a first pass so that the order of
  // the goals does not matter.
  std::vector<bool> null_at(360, false);
  for (const DesignGoal& g : goals.horizontal) {
    if (g.kind == DesignGoal::Kind::kNull) {
      ForSectorBearings(g.bearing, g.width,
                        [&](long b) { null_at[static_cast<std::size_t>(b)] = true; });
    }
  }
  for (const DesignGoal& g : goals.horizontal) {
    if (g.kind != DesignGoal::Kind::kFloor && g.kind != DesignGoal::Kind::kMax) continue;
    // The main lobe claims only its own bearing, a floor its whole sector.
    const double width = g.kind == DesignGoal::Kind::kFloor ? g.width : 0;
    ForSectorBearings(g.bearing, width, [&](long b) {
      if (null_at[static_cast<std::size_t>(b)]) {
        refuse("--" + g.text + " asks for a level on bearing " + std::to_string(b) +
               ", where a --null asks for none");
      }
    });
  }
  // Written as a negated comparison so that a NaN is refused too; the two checks below do the
  // same.
  if (goals.beam_tilt_deg && !(std::fabs(*goals.beam_tilt_deg) < 90)) {
    refuse("--beam-tilt is an angle below the horizon between -90 and 90 degrees");
  }
  if (goals.upper_sidelobe_db && !(*goals.upper_sidelobe_db > 0)) {
    refuse("--upper-sidelobe is a number of dB above 0 that the side lobes lie below the max");
  }
  if (goals.null_fill_pct && !(*goals.null_fill_pct > 0 && *goals.null_fill_pct < 100)) {
    refuse("--null-fill is a percentage of the maximum's field above 0 and below 100");
  }
}

ArrayJudgement JudgeArray(const Array& array, const ArrayGoals& goals, bool details) {
  JudgeBuffers buffers;
  ArrayJudgement judgement;
  JudgeArrayInto(array, goals, details, buffers, judgement);
  return judgement;
}

void JudgeArrayInto(const Array& array, const ArrayGoals& goals, bool details,
                    JudgeBuffers& buffers, ArrayJudgement& into) {
  // The constructor must come first, since every goal reads its diagram and maximum. The goals
  // follow in a fixed order, so a slot holds the same goal from setting to setting.
  Judge judge(array, goals, details, buffers, into);
  for (const DesignGoal& g : goals.horizontal) judge.Horizontal(g);
  if (goals.mask) judge.Mask(*goals.mask);
  if (goals.vertical()) judge.Vertical();
  judge.Done();
}

}  // namespace lobemap::engine
