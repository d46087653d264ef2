#include "tools/find_command.h"

#include <charconv>
#include <chrono>
#include <ostream>

#include "tools/diagram_report.h"
#include "tools/tool_error.h"

namespace lobemap::tools {
namespace {

SearchRange Held(float value) {
  return {static_cast<double>(value), static_cast<double>(value)};
}

std::string Seconds(double seconds) {
  char text[32];
  const auto end =
      std::to_chars(text, text + sizeof text, seconds, std::chars_format::fixed, 3).ptr;
  return std::string(text, end) + " s";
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
  array.phase = find.phase    ? *find.phase
                : phase_given ? Held(held.phase2_deg)
                              : SearchRange{0, 360};
  array.spacing = find.spacing ? *find.spacing : Held(held.spacing_deg);
  array.split = find.split ? *find.split : Held(held.split_step);
  array.azimuth2 = find.azimuth2 ? *find.azimuth2 : Held(run.azimuth2);
  const auto start = std::chrono::steady_clock::now();
  bool shown = false;
  const auto progress = [&](std::size_t done, std::size_t planned) {
    if (!err_is_terminal) return;
    if (!shown && std::chrono::steady_clock::now() - start < std::chrono::seconds(1)) return;
    shown = true;
    err << "\rsearching: " << done << " of about " << std::max(done, planned) << " settings"
        << std::flush;
  };
  const DesignOutcome outcome = SearchDesign(array, find.goals, find.top, threads, progress);
  if (shown) err << "\r\033[K" << std::flush;

  if (outcome.best.empty()) {
    out << "No setting in the ranges can be computed.\n";
  }
  for (std::size_t rank = 0; rank < outcome.best.size(); ++rank) {
    const DesignResult& r = outcome.best[rank];
    const DesignSetting& s = r.setting;
    out << rank + 1 << ". --phase " << s.phase_text << " --spacing " << s.spacing_text
        << " --split " << s.split << " --az2 " << s.azimuth2_text << "\n";
    const CombinedField& f = r.field;
    for (const std::string& line :
         ReportLines(f.max_field, f.max_az, f.min_field, f.min_az, static_cast<float>(s.split))) {
      out << "   " << line << "\n";
    }
    for (const std::string& line : r.goal_lines) out << "   " << line << "\n";
  }
  out << outcome.evaluated << " settings evaluated in " << Seconds(outcome.took.count()) << "\n";
  return 0;
}

}  // namespace lobemap::tools
