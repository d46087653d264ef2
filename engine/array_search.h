#pragma once
// The design search on the full-resolution array engine (pattern synthesis): the values a site
// leaves free (any antenna's phase, power, position, bearing or mechanical tilt) that best meet
// the goals. Each start runs a global stage (NLopt's controlled random search, CRS2) over the
// ranges, then a local polish (COBYLA) of the best point it found, in which the nulls bound
// an auxiliary level that is lowered and every bounded goal is a constraint on its worst
// bearing. Phases and bearings over a whole turn are periodic. The starts run side by side,
// each with its own seed and share of the budget, so that the answer depends on the seed and
// the budget and not on the thread count.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/array_goals.h"
#include "engine/array_site_file.h"
#include "engine/stop_request.h"
#include "model/array_diagram.h"

namespace lobemap::engine {

// The most free values the search takes: past this the budget a start needs outgrows what a
// planner can wait for.
inline constexpr std::size_t kMostFreeValues = 128;
// Two results are distinct when one of their values lies this share of its range apart (a
// periodic value's distance round the turn).
inline constexpr double kDistinctShare = 0.02;

struct SearchLimits {
  std::size_t max_evaluations = 0;  // 0: DefaultEvaluations of the free values
  double seconds = 0;               // 0: no limit of time
  std::uint64_t seed = 1;
  std::size_t keep = 5;  // results wanted
};

// The default budget: 4000 + 800 evaluations per free value.
std::size_t DefaultEvaluations(std::size_t free_values);

struct ArrayDesignResult {
  std::vector<double> values;         // the free values as found, rounded to their steps
  std::vector<std::string> settings;  // "antenna.2.phase=93.25", as --set takes them
  DiagramFigures figures;             // of the horizontal diagram
  std::vector<GoalState> goals;
  std::vector<std::string> goal_lines;  // "goal: detail", a line a goal
  double score = 0;                     // the merit, smaller is better
  bool all_met() const;
};

struct SearchProgress {
  std::size_t evaluated = 0;
  std::size_t planned = 0;
  double best_merit = 0;
  double seconds = 0;       // since the start
  double seconds_left = 0;  // of --time, or an estimate from the pace; 0 when unknown
};

struct ArrayDesignOutcome {
  std::vector<ArrayDesignResult> best;  // ranked, best first, distinct
  std::size_t evaluated = 0;
  std::size_t budget = 0;  // the evaluations allowed
  std::size_t starts = 0;
  bool out_of_time = false;         // --time ran out
  bool out_of_evaluations = false;  // a start's polish was still improving when its share ran out
  std::chrono::duration<double> took{};
};

// Throws ToolError (bad input) for a site with no free value or more than kMostFreeValues,
// goals that CheckGoals refuses; ArraySiteError from the engine; Stopped once a `stop` given
// is requested. `progress` is called now and then, under a lock, from the searching threads.
ArrayDesignOutcome SearchArrayDesign(const SiteFile& site, const ArrayGoals& goals,
                                     const SearchLimits& limits, unsigned threads,
                                     const std::function<void(const SearchProgress&)>& progress,
                                     const StopRequest* stop = nullptr);

// The goals of the horizontal diagram only, with the defaults: what lobemap-calc --find
// --array has always searched.
ArrayDesignOutcome SearchArrayDesign(const SiteFile& site, const std::vector<DesignGoal>& goals,
                                     double elevation_deg, std::size_t keep, unsigned threads,
                                     const std::function<void(std::size_t, std::size_t)>& progress,
                                     const StopRequest* stop = nullptr);

}  // namespace lobemap::engine
