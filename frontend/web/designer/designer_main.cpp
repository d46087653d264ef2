// The site designer's engine in the web page: the pattern files the user added and the site
// file as text in, lobemap-array's report, diagrams and files out. Everything the page shows
// of a site is computed here, by the code lobemap-array runs.

#include <emscripten/bind.h>
#include <emscripten/val.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/array_pattern_file.h"
#include "engine/array_run.h"
#include "engine/array_site_file.h"
#include "engine/output_file.h"
#include "engine/pattern_summary.h"
#include "engine/tool_error.h"
#include "model/array_site.h"
#include "model/msi_format.h"

namespace {

using emscripten::val;
using lobemap::engine::ArrayRun;
using lobemap::engine::ToolError;

// The folder of the site file and the patterns it names (page.js fills it).
constexpr const char* kFolder = "/designer";

// The last site computed, for its exports.
std::unique_ptr<ArrayRun> last_run;

// Every edit reads the whole site again; a pattern file whose bytes have not changed since it
// was last read (as the same unit and reference) is taken as it was read then, warnings and all.
struct ReadPattern {
  std::string bytes;
  lobemap::AntennaPattern pattern;
  std::vector<std::string> warnings;
};
std::map<std::string, ReadPattern> read_patterns;

lobemap::AntennaPattern LoadKeptPattern(const std::string& path, lobemap::GainUnit unit,
                                        std::optional<lobemap::VerticalReference> reference,
                                        std::vector<std::string>& warnings) {
  const std::string key = path + '\n' + std::string(lobemap::GainUnitName(unit)) + '\n' +
                          (reference ? std::to_string(static_cast<int>(*reference)) : "-");
  std::string bytes = lobemap::engine::ReadWholeFile(path);
  const auto kept = read_patterns.find(key);
  if (kept != read_patterns.end() && kept->second.bytes == bytes) {
    warnings.insert(warnings.end(), kept->second.warnings.begin(), kept->second.warnings.end());
    return kept->second.pattern;
  }
  std::vector<std::string> found;
  lobemap::AntennaPattern pattern = lobemap::engine::LoadPatternFile(path, unit, reference, found);
  warnings.insert(warnings.end(), found.begin(), found.end());
  read_patterns[key] = ReadPattern{std::move(bytes), pattern, std::move(found)};
  return pattern;
}

val Numbers(const std::vector<double>& values) {
  return val::global("Float64Array")
      .new_(emscripten::typed_memory_view(values.size(), values.data()))
      .call<val>("slice");
}

val Texts(const std::vector<std::string>& lines) {
  val list = val::array();
  for (const std::string& line : lines) list.call<void>("push", line);
  return list;
}

val Optional(const std::optional<double>& value) {
  return value ? val(*value) : val::null();
}

val Failure(int status, const std::string& message, const std::vector<std::string>& warnings) {
  val result = val::object();
  result.set("ok", false);
  result.set("status", status);
  result.set("error", message);
  result.set("warnings", Texts(warnings));
  return result;
}

val Figures(const lobemap::DiagramFigures& f) {
  val figures = val::object();
  figures.set("max", f.max_level);
  figures.set("maxAngle", f.max_angle);
  figures.set("null", f.null_level);
  figures.set("nullAngle", f.null_angle);
  figures.set("beamWidth", Optional(f.beam_width));
  figures.set("frontToBack", f.front_to_back);
  return figures;
}

// Writes `text` as the site file `name` in the folder and computes it as
// `lobemap-array NAME --step STEP --elevation ELEVATION [--bearing BEARING] [--erp]` does (a
// bearing that is not a number: the horizontal maximum's; --erp where the site gives a
// transmitter power).
val Compute(const std::string& name, const std::string& text, double step, double elevation,
            double bearing) {
  last_run.reset();
  std::vector<std::string> warnings;
  try {
    lobemap::engine::WriteWholeFile(name, text);
    lobemap::engine::SiteFile file =
        lobemap::engine::ReadSiteFile(name, {}, std::nullopt, LoadKeptPattern);
    warnings = file.warnings;
    std::optional<double> vertical_bearing;
    if (!std::isnan(bearing)) vertical_bearing = bearing;
    try {
      // A site with a transmitter power reports its ERP (EIRP), as `--erp` has it.
      last_run = std::make_unique<ArrayRun>(
          file, file.site,
          lobemap::engine::ArrayRunSettings{.elevation = elevation,
                                            .step = step,
                                            .bearing = vertical_bearing,
                                            .erp = file.site.transmitter_power_w.has_value()});
    } catch (const lobemap::ArraySiteError& e) {
      throw ToolError(lobemap::engine::kExitBadInput, name + ": " + e.what());
    }
  } catch (const ToolError& e) {
    return Failure(e.status(), e.what(), warnings);
  } catch (const std::exception& e) {
    return Failure(lobemap::engine::kExitFailure, e.what(), warnings);
  }
  const ArrayRun& run = *last_run;
  val result = val::object();
  result.set("ok", true);
  result.set("name", run.name);
  result.set("unit", run.unit);
  result.set("warnings", Texts(warnings));
  result.set("report", lobemap::engine::ArrayReportText(run, false));
  result.set("horizontalAngles", Numbers(run.analysis.horizontal.angles));
  result.set("horizontalLevels", Numbers(run.analysis.horizontal.levels));
  result.set("horizontalFigures", Figures(run.analysis.horizontal_figures));
  result.set("verticalBearing", run.analysis.vertical_bearing);
  result.set("verticalAngles", Numbers(run.analysis.vertical.angles));
  result.set("verticalLevels", Numbers(run.analysis.vertical.levels));
  result.set("verticalFigures", Figures(run.analysis.vertical_figures));
  result.set("horizontalSvg", lobemap::engine::HorizontalSvg(run, {}, ""));
  result.set("verticalSvg", lobemap::engine::VerticalSvg(run, {}, ""));
  // The levels as the CSV files give them, for the page's read-outs.
  result.set("horizontalCsv", lobemap::engine::HorizontalCsv(run));
  result.set("verticalCsv", lobemap::engine::VerticalCsv(run));
  return result;
}

// A file of the last site computed, as lobemap-array writes it: "csv" (--csv), "vertical-csv",
// "svg", "vertical-svg", "msi"; empty when no site has been computed.
std::string ExportText(const std::string& kind) {
  if (!last_run) return "";
  const ArrayRun& run = *last_run;
  if (kind == "csv") return lobemap::engine::HorizontalCsv(run);
  if (kind == "vertical-csv") return lobemap::engine::VerticalCsv(run);
  if (kind == "svg") return lobemap::engine::HorizontalSvg(run, {}, "");
  if (kind == "vertical-svg") return lobemap::engine::VerticalSvg(run, {}, "");
  if (kind == "msi") return lobemap::engine::ArrayMsiText(run);
  return "";
}

// The file's bytes, as they are (a JavaScript string would be taken for UTF-8).
val Export(const std::string& kind) {
  const std::string bytes = ExportText(kind);
  return val::global("Uint8Array")
      .new_(emscripten::typed_memory_view(bytes.size(),
                                          reinterpret_cast<const unsigned char*>(bytes.data())))
      .call<val>("slice");
}

// A pattern file of the folder read as lobemap-array reads it, with its warnings, and what the
// page lists of it.
val Pattern(const std::string& name) {
  std::vector<std::string> warnings;
  try {
    const lobemap::AntennaPattern pattern =
        lobemap::engine::LoadPatternFile(name, lobemap::GainUnit::kDbd, std::nullopt, warnings);
    const lobemap::engine::PatternSummary s = lobemap::engine::SummarisePattern(pattern);
    val result = val::object();
    result.set("ok", true);
    result.set("name", pattern.name);
    result.set("warnings", Texts(warnings));
    result.set("gain", s.gain);
    result.set("unit", std::string(lobemap::GainUnitName(pattern.unit)));
    result.set("horizontalBeamWidth", Optional(s.horizontal_beam_width));
    result.set("verticalBeamWidth", Optional(s.vertical_beam_width));
    result.set("tilt", s.tilt);
    result.set("vertical", !pattern.vertical.empty());
    return result;
  } catch (const ToolError& e) {
    return Failure(e.status(), e.what(), warnings);
  } catch (const std::exception& e) {
    return Failure(lobemap::engine::kExitFailure, e.what(), warnings);
  }
}

}  // namespace

EMSCRIPTEN_BINDINGS(lobemap_designer) {
  emscripten::function("designerCompute", &Compute);
  emscripten::function("designerExport", &Export);
  emscripten::function("designerPattern", &Pattern);
}

int main() {
  // Site files name their patterns relative to their own folder: the page's site file lies in
  // the folder of the added patterns, so that messages name it as the user would.
  ::mkdir(kFolder, 0755);  // page.js may have made it for the stored files
  if (::chdir(kFolder) != 0) {
    std::fprintf(stderr, "designer: no folder %s: %s\n", kFolder, std::strerror(errno));
    return 1;
  }
  ::umask(022);
  return 0;
}
