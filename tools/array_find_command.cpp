/*
 * Runs the array design search and reports its ranked results as text, as JSON, or as both.
 * RunArrayFind passes a progress callback to SearchArrayDesign, and the one outcome it gets back
 * feeds both the Json document and the printed list. The JSON is written first, and when it goes
 * to standard output the text report is skipped so that the stream holds the document alone.
 */
#include "tools/array_find_command.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <nlohmann/json.hpp>
#include <ostream>

#include "engine/array_report.h"
#include "engine/output_file.h"
#include "files/standard_stream.h"

namespace lobemap::tools {
namespace {

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f s", seconds);
  return text;
}

// Evaluations, the best merit and the time left, on one line rewritten in place.
class FindProgress {
 public:
  FindProgress(std::ostream& err, bool on) : err_(err), on_(on) {}
  FindProgress(const FindProgress&) = delete;
  FindProgress& operator=(const FindProgress&) = delete;
  // Wipes the progress line so that what is printed next starts on a clean row; if no line was
  // ever shown, no escape codes are sent.
  ~FindProgress() {
    if (shown_) err_ << "\r\033[K" << std::flush;
  }
  void operator()(const SearchProgress& p) {
    // A search that ends within its first second shows no progress at all.
    if (!on_ || p.seconds < 1) return;
    shown_ = true;
    char line[160];
    // The closing \033[K clears what a longer previous line would leave behind, as \r only moves
    // the cursor back.
    std::snprintf(line, sizeof line,
                  "\rsearching: %zu of %zu evaluations, best merit %.2f, about %.0f s left\033[K",
                  p.evaluated, p.planned, p.best_merit, p.seconds_left);
    err_ << line << std::flush;
  }

 private:
  std::ostream& err_;
  bool on_;
  bool shown_ = false;
};

// A level for JSON: the number to two decimals, or "-inf" / "inf" as the text report has them.
nlohmann::json LevelJson(double value) {
  // 3.14159 becomes 314.159, then 314, then 3.14. JSON has no infinity, hence the strings below.
  if (std::isfinite(value)) return std::round(value * 100) / 100;
  return value < 0 ? "-inf" : "inf";
}

std::string Json(const ArrayDesignOutcome& outcome, const SiteFile& site,
                 const SearchLimits& limits) {
  nlohmann::json results = nlohmann::json::array();
  for (std::size_t rank = 0; rank < outcome.best.size(); ++rank) {
    const ArrayDesignResult& r = outcome.best[rank];
    nlohmann::json values = nlohmann::json::object();
    // Values are matched to free settings by position, so r.values must follow the order of
    // site.free and be no shorter.
    for (std::size_t k = 0; k < site.free.size(); ++k) values[site.free[k].key] = r.values[k];
    nlohmann::json figures = {
        {"unit", std::string(GainUnitName(site.site.unit))},
        {"max_level", LevelJson(r.figures.max_level)},
        {"max_bearing_deg", r.figures.max_angle},
        {"null_level", LevelJson(r.figures.null_level)},
        {"null_bearing_deg", r.figures.null_angle},
        {"front_to_back_db", LevelJson(r.figures.front_to_back)},
    };
    // Without a beam width the key is left out rather than written as null.
    if (r.figures.beam_width) {
      figures["beam_width_deg"] = std::round(*r.figures.beam_width * 10) / 10;
    }
    nlohmann::json goals = nlohmann::json::array();
    for (const GoalState& g : r.goals) {
      nlohmann::json goal = {{"goal", g.goal}, {"detail", g.detail}};
      // A goal with a bound reports its value as the miss; one without has the sign turned, so a
      // value of -3.2 is written as 3.2 below the maximum.
      if (g.bound) {
        goal["met"] = g.met();
        goal["miss_db"] = std::round(g.value * 100) / 100;
      } else {
        goal["below_max_db"] = std::round(-g.value * 100) / 100;
      }
      goals.push_back(goal);
    }
    results.push_back({{"rank", rank + 1},
                       {"set", r.settings},
                       {"values", values},
                       {"figures", figures},
                       {"goals", goals},
                       {"all_met", r.all_met()}});
  }
  const nlohmann::json root = {
      {"site", site.name},
      {"results", results},
      {"evaluations", outcome.evaluated},
      {"budget", outcome.budget},
      {"starts", outcome.starts},
      {"seed", limits.seed},
      {"seconds", std::round(outcome.took.count() * 1000) / 1000},
      {"out_of_time", outcome.out_of_time},
      {"out_of_evaluations", outcome.out_of_evaluations},
      {"distinct_share", kDistinctShare},
  };
  return root.dump(2) + "\n";
}

}  // namespace

int RunArrayFind(const ArrayFindRequest& request, const SiteFile& site, unsigned threads,
                 std::ostream& out, std::ostream& err, bool err_is_terminal) {
  ArrayDesignOutcome outcome;
  {
    // The inner block ends the progress object, and so erases its line, before any result is
    // printed, also when the search throws. The request's quiet flag wins over both reasons to
    // show progress.
    FindProgress progress(err, !request.quiet && (request.progress || err_is_terminal));
    // FindProgress cannot be copied, so it goes by reference; shown_ is then set on the very
    // object whose destructor clears the line.
    outcome = SearchArrayDesign(site, request.goals, request.limits, threads, std::ref(progress));
  }
  if (!request.json.empty()) {
    WriteOutput(request.json, Json(outcome, site, request.limits), out);
    if (IsStandardStream(request.json)) return 0;
  }
  const std::string unit(GainUnitName(site.site.unit));
  // An empty result is not a failure: the summary still follows and the status is 0.
  if (outcome.best.empty()) out << "No setting in the ranges can be computed.\n";
  for (std::size_t rank = 0; rank < outcome.best.size(); ++rank) {
    const ArrayDesignResult& r = outcome.best[rank];
    out << rank + 1 << ".";
    for (const std::string& s : r.settings) out << " --set " << s;
    out << "\n" << FiguresText(r.figures, unit, "bearing");
    for (const std::string& line : r.goal_lines) out << "  " << line << "\n";
  }
  out << outcome.evaluated << " settings evaluated in " << Seconds(outcome.took.count())
      << " (budget " << outcome.budget << ", " << outcome.starts << " starts, seed "
      << request.limits.seed << "; results at least " << kDistinctShare * 100
      << " % of a range apart)\n";
  // When both limits were hit, only the time is mentioned here; the JSON carries both flags.
  if (outcome.out_of_time) {
    out << "The time ran out: these are the best settings found before it did.\n";
  } else if (outcome.out_of_evaluations) {
    out << "The budget ran out while the polish was still improving: these are the best "
           "settings found (--max-evals raises it).\n";
  }
  return 0;
}

}  // namespace lobemap::tools
