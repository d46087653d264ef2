#include "engine/array_search.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>
#include <nlopt.hpp>
#include <optional>

#include "engine/design_search.h"
#include "engine/ordered_work.h"
#include "engine/tool_error.h"
#include "model/array_power.h"

namespace lobemap::engine {
namespace {

using Clock = std::chrono::steady_clock;

// A site that cannot be computed at a point (every term cancelled) scores this.
constexpr double kUncomputable = 1e12;
// Of each start's share, the global stage takes this part and the polish the rest.
constexpr double kGlobalShare = 0.4;
// The starts: twice the results wanted, 8 to 64, each with 50 evaluations per value or more.
constexpr std::size_t kFewestStarts = 8;
constexpr std::size_t kMostStarts = 64;
constexpr std::size_t kStartEvaluationsPerValue = 50;
// The polish keeps bounded goals this far (dB) inside their bounds while it lowers the nulls,
// so that rounding the values to their steps does not push them just outside.
constexpr double kAimInside = 0.05;
// Passes of single steps that mend what rounding breaks, at the most.
constexpr int kRepairPasses = 4;
// An improvement of the merit smaller than this (dB) does not count as the search still moving.
constexpr double kGainWorthNoting = 0.01;

bool IsPosition(FreeValue::What what) {
  return what == FreeValue::What::kEast || what == FreeValue::What::kNorth ||
         what == FreeValue::What::kUp;
}

int Decimals(FreeValue::What what) {
  return static_cast<int>(std::lround(-std::log10(FreeValueTick(what))));
}

// One free value as the optimiser sees it: a unit coordinate over its range; a phase or a
// bearing over a whole turn or more wraps round, so its coordinate may stray past the ends.
struct Axis {
  FreeValue free;
  long low_ticks = 0;
  long high_ticks = 0;
  bool periodic = false;
  double span() const { return free.high - free.low; }
};

Axis MakeAxis(const FreeValue& f) {
  Axis a;
  a.free = f;
  const double tick = FreeValueTick(f.what);
  a.low_ticks = static_cast<long>(std::ceil(f.low / tick - 1e-6));
  a.high_ticks = static_cast<long>(std::floor(f.high / tick + 1e-6));
  a.periodic = (f.what == FreeValue::What::kPhase || f.what == FreeValue::What::kBearing) &&
               f.high - f.low >= 360 - 1e-9;
  return a;
}

// The value of a unit coordinate, wrapped into the first turn of a periodic range.
double ValueOf(const Axis& a, double u) {
  if (!a.periodic) return a.free.low + std::clamp(u, 0.0, 1.0) * a.span();
  const double turn = std::fmod(u * a.span(), 360.0);
  return a.free.low + (turn < 0 ? turn + 360 : turn);
}

// The value rounded to its step within the range, as ticks.
long TicksOf(const Axis& a, double value) {
  const long t = std::lround(value / FreeValueTick(a.free.what));
  if (a.periodic) {
    const long turn = std::lround(360 / FreeValueTick(a.free.what));
    return t >= a.low_ticks + turn ? t - turn : t < a.low_ticks ? t + turn : t;
  }
  return std::clamp(t, a.low_ticks, a.high_ticks);
}

// How far apart two results lie: the largest share of a range between their values.
double Apart(const std::vector<Axis>& axes, const std::vector<double>& x,
             const std::vector<double>& y) {
  double most = 0;
  for (std::size_t k = 0; k < axes.size(); ++k) {
    double d = std::fabs(x[k] - y[k]);
    if (axes[k].periodic)
      d = std::min(std::fmod(d, 360.0), 360 - std::fmod(d, 360.0)) / 360;
    else
      d /= axes[k].span();
    most = std::max(most, d);
  }
  return most;
}

std::string Metres(double value) {
  return TickText(std::lround(value / 0.001), 3);
}

// The found values as lobemap-array's --set takes them: a value each, a position whole
// ("antenna.2.position=[0.083,0,0]") with the coordinates that are not free as the site has
// them, to the millimetre.
std::vector<std::string> SettingTexts(const SiteFile& site, const std::vector<Axis>& axes,
                                      const std::vector<long>& ticks) {
  std::vector<std::string> texts;
  std::vector<bool> placed(site.site.antennas.size(), false);
  for (std::size_t k = 0; k < axes.size(); ++k) {
    const FreeValue& f = axes[k].free;
    if (!IsPosition(f.what)) {
      texts.push_back(f.key + "=" + TickText(ticks[k], Decimals(f.what)));
      continue;
    }
    if (placed[f.antenna]) continue;
    placed[f.antenna] = true;
    const Vector3& p = site.site.antennas[f.antenna].position;
    std::string xyz[3] = {Metres(p.east), Metres(p.north), Metres(p.up)};
    for (std::size_t j = 0; j < axes.size(); ++j) {
      const FreeValue& g = axes[j].free;
      if (g.antenna != f.antenna || !IsPosition(g.what)) continue;
      const std::size_t axis = g.what == FreeValue::What::kEast    ? 0
                               : g.what == FreeValue::What::kNorth ? 1
                                                                   : 2;
      xyz[axis] = TickText(ticks[j], 3);
    }
    texts.push_back("antenna." + std::to_string(f.antenna + 1) + ".position=[" + xyz[0] + "," +
                    xyz[1] + "," + xyz[2] + "]");
  }
  return texts;
}

// What one thread works in while it evaluates setting after setting: the values, the site
// with them set, the array built from it and the judgement, each keeping the room it grew to,
// so that an evaluation allocates nothing after the first few.
struct Workspace {
  explicit Workspace(const ArraySite& base) : site(base) {}
  std::vector<double> values;
  ArraySite site;  // the free values change, the rest stays the site's
  std::optional<Array> array;
  BalanceBuffers balance;
  JudgeBuffers buffers;
  ArrayJudgement judgement;
  ArrayJudgement uncomputable;  // no goals, the merit kUncomputable
};

// What every start shares: the site, the goals, the count and the clock.
class Problem {
 public:
  Problem(const SiteFile& site, const ArrayGoals& goals, std::vector<Axis> axes,
          const SearchLimits& limits, std::size_t planned,
          const std::function<void(const SearchProgress&)>& progress, const StopRequest* stop)
      : site_(site),
        goals_(goals),
        axes_(std::move(axes)),
        limits_(limits),
        planned_(planned),
        progress_(progress),
        stop_(stop),
        start_(Clock::now()),
        absolute_(
            std::any_of(goals.horizontal.begin(), goals.horizontal.end(),
                        [](const DesignGoal& g) { return g.kind == DesignGoal::Kind::kFloor; })) {}

  const std::vector<Axis>& axes() const { return axes_; }

  Workspace NewWorkspace() const { return Workspace(site_.site); }

  // Without details the levels only count relative to one another, unless a floor asks for a
  // level in the site's unit: the array is then built without its power integral, which would
  // cost more than the diagram and moves every level of a setting by one amount. The reported
  // results (with details) are judged on the levels as the site gives them. The judgement is
  // the workspace's, until its next.
  const ArrayJudgement& Judge(Workspace& w, const std::vector<double>& values, bool details) const {
    for (std::size_t k = 0; k < axes_.size(); ++k) {
      SetFreeValue(w.site, axes_[k].free, values[k], site_.reference_power);
    }
    const PowerIntegral integral =
        details || absolute_ ? PowerIntegral::kIntegrated : PowerIntegral::kSkipped;
    if (w.array) {
      w.array->Assign(w.site, integral, &w.balance);
    } else {
      w.array.emplace(w.site, integral, &w.balance);
    }
    JudgeArrayInto(*w.array, goals_, details, w.buffers, w.judgement);
    return w.judgement;
  }

  // A judgement of its own, for the results reported.
  ArrayJudgement Judge(const std::vector<double>& values, bool details) const {
    Workspace w = NewWorkspace();
    return Judge(w, values, details);
  }

  // One counted evaluation in the workspace; throws nlopt::forced_stop once the time is up or
  // the stop is requested.
  const ArrayJudgement& Evaluate(Workspace& w, const std::vector<double>& values) {
    if (stop_ && stop_->Requested()) {
      stopped_ = true;
      throw nlopt::forced_stop();
    }
    if (limits_.seconds > 0 &&
        std::chrono::duration<double>(Clock::now() - start_).count() > limits_.seconds) {
      out_of_time_ = true;
      throw nlopt::forced_stop();
    }
    const ArrayJudgement* j = &w.uncomputable;
    try {
      j = &Judge(w, values, false);
    } catch (const ArraySiteError&) {
      w.uncomputable.merit = kUncomputable;
    }
    const std::size_t done = ++evaluated_;
    Report(done, j->merit);
    return *j;
  }

  std::size_t evaluated() const { return evaluated_.load(); }
  bool out_of_time() const { return out_of_time_.load(); }
  bool stopped() const { return stopped_.load(); }

 private:
  void Report(std::size_t done, double merit) {
    const std::lock_guard lock(mutex_);
    best_ = std::min(best_, merit);
    const auto now = Clock::now();
    if (now - last_ < std::chrono::milliseconds(200)) return;
    last_ = now;
    SearchProgress p;
    p.evaluated = done;
    p.planned = planned_;
    p.best_merit = best_;
    p.seconds = std::chrono::duration<double>(now - start_).count();
    const double by_pace = p.seconds * static_cast<double>(planned_ - std::min(planned_, done)) /
                           static_cast<double>(done);
    p.seconds_left = limits_.seconds > 0 ? std::min(by_pace, limits_.seconds - p.seconds) : by_pace;
    progress_(p);
  }

  const SiteFile& site_;
  const ArrayGoals& goals_;
  std::vector<Axis> axes_;
  SearchLimits limits_;
  std::size_t planned_;
  const std::function<void(const SearchProgress&)>& progress_;
  const StopRequest* stop_;
  Clock::time_point start_;
  bool absolute_;  // a goal (a floor) asks for a level in the site's unit
  std::atomic<std::size_t> evaluated_{0};
  std::atomic<bool> out_of_time_{false};
  std::atomic<bool> stopped_{false};
  std::mutex mutex_;
  double best_ = std::numeric_limits<double>::infinity();
  Clock::time_point last_ = start_;
};

struct StartResult {
  std::vector<double> values;  // the best point seen, unrounded
  double merit = std::numeric_limits<double>::infinity();
  bool out_of_evaluations = false;
};

// One start: its own seed (NLopt's generator is the thread's own), the global stage over the
// unit box on the merit, then the polish of the best point found as the minimax problem:
// lower an auxiliary level t over the unit coordinates with every null's level at most t and
// every bounded goal's miss at most 0 (without nulls, every miss at most t).
class Start {
 public:
  Start(Problem& problem, const std::vector<bool>& bound, std::size_t budget)
      : problem_(problem), bound_(bound), budget_(budget), work_(problem.NewWorkspace()) {
    nulls_ = static_cast<std::size_t>(std::count(bound_.begin(), bound_.end(), false));
  }

  StartResult Run(std::uint64_t seed) {
    const std::size_t n = problem_.axes().size();
    nlopt::srand(seed);
    std::vector<double> u(n, 0.5);
    const auto global_budget =
        static_cast<std::size_t>(kGlobalShare * static_cast<double>(budget_));
    try {
      nlopt::opt global(nlopt::GN_CRS2_LM, static_cast<unsigned>(n));
      global.set_lower_bounds(std::vector<double>(n, 0.0));
      global.set_upper_bounds(std::vector<double>(n, 1.0));
      global.set_population(static_cast<unsigned>(
          std::min<std::size_t>(10 * (n + 1), std::max<std::size_t>(n + 2, global_budget / 3))));
      global.set_maxeval(static_cast<int>(global_budget));
      global.set_min_objective(&Start::Merit, this);
      double f = 0;
      global.optimize(u, f);
    } catch (const nlopt::forced_stop&) {
      return best_;
    } catch (const std::exception&) {
      // NLopt gives up on round-off; the best point seen stands.
    }
    Polish(budget_ - std::min(budget_, used_));
    return best_;
  }

 private:
  void Polish(std::size_t budget) {
    const std::vector<Axis>& axes = problem_.axes();
    const std::size_t n = axes.size();
    if (best_.values.empty() || budget < n + 3) return;
    std::vector<double> x(n + 1);
    std::vector<double> lower(n + 1);
    std::vector<double> upper(n + 1);
    std::vector<double> step(n + 1, 0.05);
    std::vector<double> tolerance(n + 1);
    for (std::size_t k = 0; k < n; ++k) {
      const Axis& a = axes[k];
      x[k] = (best_.values[k] - a.free.low) / a.span();
      lower[k] = a.periodic ? -0.5 : 0.0;
      upper[k] = a.periodic ? 1.5 : 1.0;
      tolerance[k] = 0.25 * FreeValueTick(a.free.what) / a.span();
    }
    // t starts at the level the constraints give it.
    ArrayJudgement j;
    try {
      j = problem_.Evaluate(work_, best_.values);
    } catch (const nlopt::forced_stop&) {
      return;
    }
    ++used_;
    double t = -std::numeric_limits<double>::infinity();
    std::size_t constraints = 0;
    for (std::size_t g = 0; g < j.goals.size(); ++g) {
      if (nulls_ == 0 || !bound_[g]) t = std::max(t, j.goals[g].value);
      constraints += j.goals[g].residuals.size();
    }
    if (!std::isfinite(t) || j.goals.size() != bound_.size()) return;
    x[n] = t;
    lower[n] = -1e4;
    upper[n] = 1e6;
    step[n] = std::max(1.0, 0.1 * std::fabs(t));
    tolerance[n] = 1e-4;
    try {
      nlopt::opt local(nlopt::LN_COBYLA, static_cast<unsigned>(n + 1));
      local.set_lower_bounds(lower);
      local.set_upper_bounds(upper);
      local.set_initial_step(step);
      local.set_xtol_abs(tolerance);
      local.set_maxeval(static_cast<int>(budget - 1));
      local.set_min_objective(&Start::Level, nullptr);
      local.add_inequality_mconstraint(&Start::Constraints, this,
                                       std::vector<double>(constraints, 1e-6));
      double f = 0;
      const nlopt::result r = local.optimize(x, f);
      // Ran out only if the best was still moving in the last tenth of the share.
      best_.out_of_evaluations =
          r == nlopt::MAXEVAL_REACHED && 10 * (budget_ - std::min(budget_, last_gain_)) < budget_;
    } catch (const nlopt::forced_stop&) {
    } catch (const std::exception&) {
    }
  }

  // The values of the unit coordinates into the workspace's.
  const std::vector<double>& Values(const double* u) {
    const std::vector<Axis>& axes = problem_.axes();
    std::vector<double>& v = work_.values;
    v.resize(axes.size());
    for (std::size_t k = 0; k < axes.size(); ++k) v[k] = ValueOf(axes[k], u[k]);
    return v;
  }

  const ArrayJudgement& Evaluate(const double* u) {
    const std::vector<double>& v = Values(u);
    const ArrayJudgement& j = problem_.Evaluate(work_, v);
    ++used_;
    if (j.merit < best_.merit) {
      if (j.merit < best_.merit - kGainWorthNoting) last_gain_ = used_;
      best_.merit = j.merit;
      best_.values = v;
    }
    return j;
  }

  static double Merit(unsigned, const double* u, double*, void* data) {
    return static_cast<Start*>(data)->Evaluate(u).merit;
  }

  static double Level(unsigned n, const double* x, double* gradient, void*) {
    if (gradient) {
      for (unsigned k = 0; k < n; ++k) gradient[k] = k + 1 == n ? 1 : 0;
    }
    return x[n - 1];
  }

  // Every goal's residuals: a null's less t, a bounded goal's as they are (less t too when
  // there is no null to lower).
  static void Constraints(unsigned m, double* result, unsigned n, const double* x, double*,
                          void* data) {
    Start& s = *static_cast<Start*>(data);
    const ArrayJudgement& j = s.Evaluate(x);
    const double t = x[n - 1];
    unsigned k = 0;
    for (std::size_t g = 0; g < j.goals.size() && j.goals.size() == s.bound_.size(); ++g) {
      const bool lowered = s.nulls_ == 0 || !s.bound_[g];
      for (const double residual : j.goals[g].residuals) {
        if (k < m) result[k++] = lowered ? residual - t : residual + kAimInside;
      }
    }
    // A setting that cannot be computed, or (never for a fixed set of goals) a count that
    // changed, is as far from every bound as can be.
    for (; k < m; ++k) result[k] = kUncomputable;
  }

  Problem& problem_;
  const std::vector<bool>& bound_;
  std::size_t budget_;
  std::size_t nulls_ = 0;
  std::size_t used_ = 0;
  std::size_t last_gain_ = 0;  // the evaluation that last improved the best by a worthwhile step
  StartResult best_;
  Workspace work_;
};

// Which goals, in the order JudgeArray gives them, bound a level (false for a null).
std::vector<bool> Bounds(const ArrayGoals& goals) {
  std::vector<bool> bound;
  for (const DesignGoal& g : goals.horizontal) bound.push_back(g.kind != DesignGoal::Kind::kNull);
  if (goals.mask) bound.push_back(true);
  for (const bool given : {goals.beam_tilt_deg.has_value(), goals.upper_sidelobe_db.has_value(),
                           goals.null_fill_pct.has_value()}) {
    if (given) bound.push_back(true);
  }
  return bound;
}

bool BoundsMet(const ArrayJudgement& j) {
  return std::all_of(j.goals.begin(), j.goals.end(), [](const GoalState& g) { return g.met(); });
}

// Rounding to the steps can push a goal met just inside its bound just outside it: passes of
// single steps up and down each value, each kept where it lowers the merit, mend that.
void RepairRounding(Problem& problem, std::vector<long>& ticks, std::vector<double>& values,
                    ArrayJudgement& judgement) {
  if (BoundsMet(judgement)) return;
  const std::vector<Axis>& axes = problem.axes();
  Workspace work = problem.NewWorkspace();
  std::vector<double> trial;  // each step tried, in one buffer
  bool moved = false;
  try {
    for (int pass = 0; pass < kRepairPasses; ++pass) {
      bool moved_now = false;
      for (std::size_t k = 0; k < axes.size(); ++k) {
        for (const long step : {-1L, 1L}) {
          trial = values;
          const double tick = FreeValueTick(axes[k].free.what);
          const long t = TicksOf(axes[k], static_cast<double>(ticks[k] + step) * tick);
          if (t == ticks[k]) continue;
          trial[k] = static_cast<double>(t) / std::pow(10.0, Decimals(axes[k].free.what));
          const double merit = problem.Evaluate(work, trial).merit;
          if (merit < judgement.merit) {
            ticks[k] = t;
            values = trial;
            judgement.merit = merit;
            moved = moved_now = true;
          }
        }
      }
      if (!moved_now) break;
      if (BoundsMet(problem.Judge(work, values, false))) break;
    }
  } catch (const nlopt::forced_stop&) {
    // Out of time: the best so far stands.
  }
  if (moved) judgement = problem.Judge(values, true);
}

}  // namespace

std::size_t DefaultEvaluations(std::size_t free_values) {
  return 4000 + 800 * free_values;
}

bool ArrayDesignResult::all_met() const {
  return std::all_of(goals.begin(), goals.end(), [](const GoalState& g) { return g.met(); });
}

ArrayDesignOutcome SearchArrayDesign(const SiteFile& site, const ArrayGoals& goals,
                                     const SearchLimits& limits, unsigned threads,
                                     const std::function<void(const SearchProgress&)>& progress,
                                     const StopRequest* stop) {
  const auto start = Clock::now();
  if (site.free.empty()) {
    throw ToolError(kExitBadInput,
                    "the site leaves nothing free: give an antenna a free table, e.g. "
                    "free.phase = [0, 360]");
  }
  if (site.free.size() > kMostFreeValues) {
    throw ToolError(kExitBadInput, "the site leaves " + std::to_string(site.free.size()) +
                                       " values free; the search takes at most " +
                                       std::to_string(kMostFreeValues));
  }
  CheckGoals(goals);
  std::vector<Axis> axes;
  for (const FreeValue& f : site.free) axes.push_back(MakeAxis(f));
  const std::size_t n = axes.size();
  ArrayDesignOutcome outcome;
  outcome.budget = limits.max_evaluations > 0 ? limits.max_evaluations : DefaultEvaluations(n);
  outcome.starts = std::clamp(2 * limits.keep, kFewestStarts, kMostStarts);
  outcome.starts = std::max<std::size_t>(
      1, std::min(outcome.starts, outcome.budget / (kStartEvaluationsPerValue * (n + 1))));
  Problem problem(site, goals, axes, limits, outcome.budget, progress, stop);
  const std::vector<bool> bound = Bounds(goals);
  std::vector<StartResult> found(outcome.starts);
  RunInOrder(
      outcome.starts, threads,
      [&](std::size_t k, std::string&) {
        // The budget's evaluations dealt out evenly, the first starts taking what is left over.
        const std::size_t share =
            outcome.budget / outcome.starts + (k < outcome.budget % outcome.starts ? 1 : 0);
        Start s(problem, bound, share);
        found[k] = s.Run(limits.seed * 1000003ULL + k);
      },
      [](const std::string&) {});
  if (problem.stopped()) throw Stopped();

  // Each start's best rounded to the steps, judged again, ranked; near copies left out.
  struct Candidate {
    std::vector<long> ticks;
    std::vector<double> values;
    ArrayJudgement judgement;
  };
  std::vector<Candidate> candidates;
  for (const StartResult& r : found) {
    outcome.out_of_evaluations = outcome.out_of_evaluations || r.out_of_evaluations;
    if (r.values.empty() || !(r.merit < kUncomputable)) continue;
    Candidate c;
    for (std::size_t k = 0; k < n; ++k) {
      c.ticks.push_back(TicksOf(axes[k], r.values[k]));
      // The value as its text reads: the exact quotient rounded once.
      c.values.push_back(static_cast<double>(c.ticks[k]) /
                         std::pow(10.0, Decimals(axes[k].free.what)));
    }
    try {
      c.judgement = problem.Judge(c.values, true);
    } catch (const ArraySiteError&) {
      continue;
    }
    RepairRounding(problem, c.ticks, c.values, c.judgement);
    candidates.push_back(std::move(c));
  }
  if (problem.stopped()) throw Stopped();
  std::stable_sort(
      candidates.begin(), candidates.end(),
      [](const Candidate& a, const Candidate& b) { return a.judgement.merit < b.judgement.merit; });
  for (Candidate& c : candidates) {
    if (outcome.best.size() == limits.keep) break;
    const bool near = std::any_of(outcome.best.begin(), outcome.best.end(), [&](const auto& r) {
      return Apart(axes, r.values, c.values) < kDistinctShare;
    });
    if (near) continue;
    ArrayDesignResult r;
    r.values = c.values;
    r.settings = SettingTexts(site, axes, c.ticks);
    r.figures = FiguresOf(c.judgement.horizontal);
    for (const GoalState& g : c.judgement.goals) r.goal_lines.push_back(g.goal + ": " + g.detail);
    r.goals = std::move(c.judgement.goals);
    r.score = c.judgement.merit;
    outcome.best.push_back(std::move(r));
  }
  outcome.evaluated = problem.evaluated();
  outcome.out_of_time = problem.out_of_time();
  outcome.took = Clock::now() - start;
  return outcome;
}

ArrayDesignOutcome SearchArrayDesign(const SiteFile& site, const std::vector<DesignGoal>& goals,
                                     double elevation_deg, std::size_t keep, unsigned threads,
                                     const std::function<void(std::size_t, std::size_t)>& progress,
                                     const StopRequest* stop) {
  ArrayGoals array_goals;
  array_goals.horizontal = goals;
  array_goals.elevation_deg = elevation_deg;
  SearchLimits limits;
  limits.keep = keep;
  return SearchArrayDesign(
      site, array_goals, limits, threads,
      [&](const SearchProgress& p) { progress(p.evaluated, p.planned); }, stop);
}

}  // namespace lobemap::engine
