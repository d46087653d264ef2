#include "tools/array_find_command.h"

#include <toml++/toml.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <ostream>
#include <sstream>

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
  ~FindProgress() {
    if (shown_) err_ << "\r\033[K" << std::flush;
  }
  void operator()(const SearchProgress& p) {
    if (!on_ || p.seconds < 1) return;
    shown_ = true;
    char line[160];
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

// A level for JSON: the number, or "-inf" / "inf" as the text report has them.
void PutLevel(toml::table& t, std::string_view key, double value) {
  if (std::isfinite(value)) {
    t.insert(key, std::round(value * 100) / 100);
  } else {
    t.insert(key, value < 0 ? "-inf" : "inf");
  }
}

std::string Json(const ArrayDesignOutcome& outcome, const SiteFile& site,
                 const SearchLimits& limits) {
  toml::array results;
  for (std::size_t rank = 0; rank < outcome.best.size(); ++rank) {
    const ArrayDesignResult& r = outcome.best[rank];
    toml::table result;
    result.insert("rank", static_cast<std::int64_t>(rank + 1));
    toml::array sets;
    for (const std::string& s : r.settings) sets.push_back(s);
    result.insert("set", sets);
    toml::table values;
    for (std::size_t k = 0; k < site.free.size(); ++k) values.insert(site.free[k].key, r.values[k]);
    result.insert("values", values);
    toml::table figures;
    const std::string unit(GainUnitName(site.site.unit));
    figures.insert("unit", unit);
    PutLevel(figures, "max_level", r.figures.max_level);
    figures.insert("max_bearing_deg", r.figures.max_angle);
    PutLevel(figures, "null_level", r.figures.null_level);
    figures.insert("null_bearing_deg", r.figures.null_angle);
    if (r.figures.beam_width) {
      figures.insert("beam_width_deg", std::round(*r.figures.beam_width * 10) / 10);
    }
    PutLevel(figures, "front_to_back_db", r.figures.front_to_back);
    result.insert("figures", figures);
    toml::array goals;
    for (const GoalState& g : r.goals) {
      toml::table goal;
      goal.insert("goal", g.goal);
      if (g.bound) {
        goal.insert("met", g.met());
        goal.insert("miss_db", std::round(g.value * 100) / 100);
      } else {
        goal.insert("below_max_db", std::round(-g.value * 100) / 100);
      }
      goal.insert("detail", g.detail);
      goals.push_back(goal);
    }
    result.insert("goals", goals);
    result.insert("all_met", r.all_met());
    results.push_back(result);
  }
  toml::table root;
  root.insert("site", site.name);
  root.insert("results", results);
  root.insert("evaluations", static_cast<std::int64_t>(outcome.evaluated));
  root.insert("budget", static_cast<std::int64_t>(outcome.budget));
  root.insert("starts", static_cast<std::int64_t>(outcome.starts));
  root.insert("seed", static_cast<std::int64_t>(limits.seed));
  root.insert("seconds", std::round(outcome.took.count() * 1000) / 1000);
  root.insert("out_of_time", outcome.out_of_time);
  root.insert("out_of_evaluations", outcome.out_of_evaluations);
  root.insert("distinct_share", kDistinctShare);
  std::ostringstream text;
  text << toml::json_formatter(root) << "\n";
  return text.str();
}

}  // namespace

int RunArrayFind(const ArrayFindRequest& request, const SiteFile& site, unsigned threads,
                 std::ostream& out, std::ostream& err, bool err_is_terminal) {
  ArrayDesignOutcome outcome;
  {
    FindProgress progress(err, !request.quiet && (request.progress || err_is_terminal));
    outcome = SearchArrayDesign(site, request.goals, request.limits, threads, std::ref(progress));
  }
  if (!request.json.empty()) {
    WriteOutput(request.json, Json(outcome, site, request.limits), out);
    if (IsStandardStream(request.json)) return 0;
  }
  const std::string unit(GainUnitName(site.site.unit));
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
  if (outcome.out_of_time) {
    out << "The time ran out: these are the best settings found before it did.\n";
  } else if (outcome.out_of_evaluations) {
    out << "The budget ran out while the polish was still improving: these are the best "
           "settings found (--max-evals raises it).\n";
  }
  return 0;
}

}  // namespace lobemap::tools
