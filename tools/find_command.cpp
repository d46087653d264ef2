/*
 * Turns the command line's goals and ranges into a search request and prints what comes back.
 * RunFind fills a DesignArray from the run, hands it to SearchDesign with a Progress object as
 * callback, and then prints the ranked settings and the tally. RunFindArray reads a site file
 * instead and leaves both searching and printing to RunArrayFind. Results go to `out`; progress
 * and site warnings go to `err`.
 */
#include "tools/find_command.h"

#include <charconv>
#include <chrono>
#include <ostream>

#include "engine/array_report.h"
#include "engine/array_site_file.h"
#include "engine/diagram_report.h"
#include "tools/array_find_command.h"
#include "tools/run_tool.h"

namespace lobemap::tools {

using namespace lobemap::engine;
namespace {

// Both ends are the same value, so the quantity stays fixed while others are searched.
SearchRange Held(float value) {
  return {static_cast<double>(value), static_cast<double>(value)};
}

std::string Seconds(double seconds) {
  char text[32];
  // to_chars writes no terminating zero, so the string is built up to the pointer it returns. 1.5
  // becomes "1.500 s".
  const auto end =
      std::to_chars(text, text + sizeof text, seconds, std::chars_format::fixed, 3).ptr;
  return std::string(text, end) + " s";
}

// Progress on a terminal once the search has run a second.
class Progress {
 public:
  Progress(std::ostream& err, bool terminal) : err_(err), terminal_(terminal) {}
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;
  ~Progress() {
    // Goes back to the start of the line and clears to its end, but only if something was written
    // there.
    if (shown_) err_ << "\r\033[K" << std::flush;
  }
  void operator()(std::size_t done, std::size_t planned) {
    if (!terminal_) return;
    if (!shown_ && std::chrono::steady_clock::now() - start_ < std::chrono::seconds(1)) return;
    shown_ = true;
    // The plan is an estimate: with 120 done of 100 planned, the larger figure is shown, "120 of
    // about 120".
    err_ << "\rsearching: " << done << " of about " << std::max(done, planned) << " settings"
         << std::flush;
  }

 private:
  std::ostream& err_;
  bool terminal_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

void PrintTally(std::ostream& out, std::size_t evaluated, std::chrono::duration<double> took) {
  out << evaluated << " settings evaluated in " << Seconds(took.count()) << "\n";
}

}  // namespace

int RunFind(const FindOptions& find, const ClassicRun& run, const Pattern& ant2_pattern,
            bool phase_given, bool physical, unsigned threads, std::ostream& out, std::ostream& err,
            bool err_is_terminal) {
  DesignArray array;
  array.ant1_field = run.ant1.field;
  array.ant2_pattern = ant2_pattern;
  array.freq_mhz = run.settings.freq_mhz;
  array.physical = physical;
  const ArraySettings& held = run.settings;
  // With `phase_given` and a run phase of 90, the range is 90 to 90. The three quantities below
  // have no full-range default: without a range they stay at the run's value.
  array.phase = find.phase    ? *find.phase
                : phase_given ? Held(held.phase2_deg)
                              : SearchRange{0, 360};
  array.spacing = find.spacing ? *find.spacing : Held(held.spacing_deg);
  array.split = find.split ? *find.split : Held(held.split_step);
  array.azimuth2 = find.azimuth2 ? *find.azimuth2 : Held(run.azimuth2);
  DesignOutcome outcome;
  {
    // The inner block ends the progress line before any result is printed. std::ref is needed
    // because Progress cannot be copied.
    Progress progress(err, err_is_terminal);
    outcome = SearchDesign(array, find.goals, find.top, threads, std::ref(progress));
  }
  // An empty result is not an error: the loop prints nothing, the tally still follows and the
  // status is 0.
  if (outcome.best.empty()) out << "No setting in the ranges can be computed.\n";
  for (std::size_t rank = 0; rank < outcome.best.size(); ++rank) {
    const DesignResult& r = outcome.best[rank];
    const DesignSetting& s = r.setting;
    out << rank + 1 << ". --phase " << s.phase_text << " --spacing " << s.spacing_text
        << " --split " << s.split << " --az2 " << s.azimuth2_text << "\n";
    const CombinedField& f = r.field;
    // The report takes this result's own split, not the run's, since the split may differ from one
    // result to the next.
    for (const std::string& line : engine::ReportLines(f.max_field, f.max_az, f.min_field, f.min_az,
                                                       static_cast<float>(s.split))) {
      out << "   " << line << "\n";
    }
    for (const std::string& line : r.goal_lines) out << "   " << line << "\n";
  }
  PrintTally(out, outcome.evaluated, outcome.took);
  return 0;
}

int RunFindArray(const FindOptions& find, unsigned threads, std::ostream& out, std::ostream& err,
                 bool err_is_terminal) {
  const SiteFile site = ReadSiteFile(find.array_site, {});
  for (const std::string& w : site.warnings) err << "lobemap-calc: " << w << "\n";
  ArrayFindRequest request;
  request.goals.horizontal = find.goals;
  request.limits.keep = find.top;
  try {
    // An ArraySiteError raised here becomes a bad-input ToolError that names the site file.
    // ReadSiteFile is outside the try, so its errors pass through unchanged.
    return RunArrayFind(request, site, threads, out, err, err_is_terminal);
  } catch (const ArraySiteError& e) {
    throw ToolError(kExitBadInput, find.array_site + ": " + e.what());
  }
}

}  // namespace lobemap::tools
