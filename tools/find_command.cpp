#include "tools/find_command.h"

#include <charconv>
#include <chrono>
#include <filesystem>
#include <ostream>

#include "model/checked_math.h"
#include "model/loaded_antenna.h"
#include "model/number_format.h"
#include "model/orientation.h"
#include "model/program_error.h"
#include "tools/diagram_report.h"
#include "tools/output_file.h"
#include "tools/tool_error.h"

namespace lobemap::tools {
namespace {

std::string AntennaBytes(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    throw ToolError(kExitFailure, path + ": no such file");
  }
  return ReadWholeFile(path);
}

// A value as F1 and F4 read the typed text: an empty answer keeps `value`.
float Typed(const std::string& text, float value) {
  return text.empty() ? value : ToSingle(ParseNumber(text));
}

SearchRange Held(float value) {
  return {value, value};
}

// The antennas as F4 loads them and the values F1 and F7 set, with the ranges to search.
DesignArray LoadDesignArray(const FindOptions& find, const CalcInputs& in, bool physical) {
  const Pattern ant1 =
      ReadPattern(AntennaBytes(in.ant1_path), PatternParts::kHorizontalAndVertical);
  DesignArray array;
  array.ant2_pattern = ReadPattern(AntennaBytes(in.ant2_path), PatternParts::kHorizontal);
  const Orientation orientation1{Typed(in.az1, 0), LimitTilt(Typed(in.tilt, 0))};
  array.ant1_field = LoadAntenna1(StartAntenna1(), ant1, orientation1).field;
  array.freq_mhz = Typed(in.freq, 875);
  if (array.freq_mhz == 0) throw ProgramError(kDivisionByZero);
  array.physical = physical;
  // The phase is always searched, over the whole turn unless a range or a value is given.
  array.phase = find.phase          ? *find.phase
                : !in.phase.empty() ? Held(Typed(in.phase, 0))
                                    : SearchRange{0, 360};
  array.spacing = find.spacing ? *find.spacing : Held(Typed(in.spacing, 180));
  array.split = find.split ? *find.split : Held(static_cast<float>(in.split));
  array.azimuth2 = find.azimuth2 ? *find.azimuth2 : Held(Typed(in.az2, 0));
  return array;
}

std::string Seconds(double seconds) {
  char text[32];
  const auto end =
      std::to_chars(text, text + sizeof text, seconds, std::chars_format::fixed, 3).ptr;
  return std::string(text, end) + " s";
}

}  // namespace

int RunFind(const FindOptions& find, const CalcInputs& inputs, bool physical, unsigned threads,
            std::ostream& out, std::ostream& err, bool err_is_terminal) {
  DesignArray array;
  try {
    array = LoadDesignArray(find, inputs, physical);
  } catch (const ProgramError& e) {
    throw ToolError(kExitFailure, "the antennas cannot be loaded: error " +
                                      std::to_string(static_cast<int>(e.number())) + " (" +
                                      ErrorMeaning(e.number()) + ")");
  }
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
