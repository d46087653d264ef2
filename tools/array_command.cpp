#include "tools/array_command.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>

#include "engine/array_report.h"
#include "engine/array_run.h"
#include "engine/array_site_file.h"
#include "engine/array_svg.h"
#include "engine/ordered_work.h"
#include "engine/output_file.h"
#include "engine/site_ranges.h"
#include "frontend/cli/command_line.h"
#include "model/array_diagram.h"
#include "model/array_msi.h"
#include "model/ascii_text.h"
#include "model/msi_writer.h"
#include "model/pattern_convert.h"
#include "tools/run_tool.h"

namespace lobemap::tools {

using namespace lobemap::engine;
namespace {

constexpr const char* kName = "lobemap-array";

constexpr const char* kUsage = "Usage: lobemap-array SITE.toml [OPTIONS]";
constexpr const char* kDescription =
    "The diagrams of a site of 1 to 32 antennas fed from one source, each antenna's pattern at\n"
    "its own resolution.";
constexpr const char* kConventions = R"(Conventions:
  bearing          degrees clockwise from north
  elevation        degrees above the horizon (negative below)
  mechanical_tilt  degrees down (negative up); it turns the antenna
  phase            feed phase in degrees, positive lagging: a lagging antenna's wave leaves
                   later, so the beam leans towards it
  vertical angle   0 the horizon towards the bearing, 90 straight down, 180 the horizon
                   behind, 270 straight up; a pattern's vertical cut is used in its own
                   frame, so an electrically tilted beam stays below the horizon where the
                   file puts it (mechanical_tilt turns the antenna further)
  levels           dB over the half-wave dipole (dBd, default) or isotropic (dBi)

Exit status: 0 done, 1 a file that cannot be read or written, 2 a bad command line, site
file or pattern file.
)";

struct Options {
  std::string site;
  std::vector<std::string> sets;
  double elevation = 0;
  double step = 1;
  std::optional<double> bearing;
  std::string method;
  bool classic_sum = false;
  bool dbi = false;
  bool dbd = false;
  bool vertical_zenith = false;
  bool vertical_horizon = false;
  bool table = false;
  std::string csv;
  std::string vertical_csv;
  std::string svg;
  std::string vertical_svg;
  bool classic_orientation = false;
  std::string grid;
  double grid_step = 1;
  std::string msi;
  unsigned threads = AllCores();
};

// The grid streamed to its file (or standard output) row by row as the rows are done, the rows
// spread over the threads, so that memory does not grow with the grid.
void WriteGrid(const Options& o, const Array& array, const std::string& unit, std::ostream& out) {
  const GridAxes axes = GridAxesOf(o.grid_step);
  std::string header = "elevation_deg\\bearing_deg (level " + unit + ")";
  for (double b : axes.bearings) (header += ',') += Angle(b);
  header += "\n";
  std::optional<StreamedFile> file;
  if (o.grid != "-") file.emplace(o.grid);
  const auto write = [&](const std::string& text) {
    if (file) {
      file->Write(text);
    } else {
      WriteStandardOutput(out, text);
    }
  };
  write(header);
  RunInOrder(
      axes.elevations.size(), o.threads,
      [&](std::size_t row, std::string& text) {
        std::vector<double> levels;
        GridRow(array, axes, row, levels);
        text += Angle(axes.elevations[row]);
        for (double level : levels) (text += ',') += Level(level);
        text += "\n";
      },
      write);
  if (file) file->Commit();
}

int Work(const Options& o, std::ostream& out, std::ostream& err) {
  std::optional<VerticalReference> reference;
  if (o.vertical_zenith) reference = VerticalReference::kZenith;
  if (o.vertical_horizon) reference = VerticalReference::kHorizon;
  const std::pair<const char*, std::optional<double>> ranged[] = {{"--elevation", o.elevation},
                                                                  {"--bearing", o.bearing},
                                                                  {"--step", o.step},
                                                                  {"--grid-step", o.grid_step}};
  for (const auto& [option, value] : ranged) {
    if (!value) continue;
    if (const std::optional<std::string> problem = SiteRangeProblem(option, *value)) {
      throw BadCall(std::string(option) + ": " + *problem);
    }
  }
  SiteFile file = ReadSiteFile(o.site, o.sets, reference);
  // The pattern's NAME line holds printable ASCII with single blanks: a name it would change is
  // refused before anything is computed or written, not read back as another name.
  if (!o.msi.empty() && !WrittenAsGiven(file.name)) {
    throw ToolError(kExitBadInput,
                    file.name_at + ": \"" + file.name +
                        "\" cannot be the --msi file's NAME as it is (printable ASCII, one blank "
                        "between words), which would read \"" +
                        AsciiText(file.name) + "\": give the site such a name (--set name=...)");
  }
  for (const std::string& w : file.warnings) err << kName << ": " << w << "\n";
  ArraySite& site = file.site;
  if (o.method == "sum") site.method = CombineMethod::kSum;
  if (o.method == "weighted") site.method = CombineMethod::kWeighted;
  if (o.classic_sum) site.sum = SumConvention::kClassic;
  if (o.dbi) site.unit = GainUnit::kDbi;
  if (o.dbd) site.unit = GainUnit::kDbd;
  const std::string unit(GainUnitName(site.unit));
  try {
    const ArrayRun run(file.name, site, {o.elevation, o.step, o.bearing, o.threads});
    const bool quiet = o.csv == "-" || o.vertical_csv == "-" || o.grid == "-";
    if (!quiet) out << ArrayReportText(run, o.table);
    if (!o.csv.empty()) WriteOutput(o.csv, HorizontalCsv(run), out);
    if (!o.vertical_csv.empty()) WriteOutput(o.vertical_csv, VerticalCsv(run), out);
    if (!o.grid.empty()) WriteGrid(o, run.array, unit, out);
    if (!o.svg.empty()) {
      WriteWholeFile(o.svg, HorizontalSvg(run, o.classic_orientation ? PolarOrientation::kClassic
                                                                     : PolarOrientation::kCompass));
    }
    if (!o.vertical_svg.empty()) WriteWholeFile(o.vertical_svg, VerticalSvg(run));
    if (!o.msi.empty()) WriteWholeFile(o.msi, ArrayMsiText(run));
  } catch (const ArraySiteError& e) {
    throw ToolError(kExitBadInput, o.site + ": " + e.what());
  }
  return 0;
}

}  // namespace

int RunArray(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return RunTool(kName, args, out, err, [&] {
    Options o;
    const std::unique_ptr<CLI::App> app = cli::MakeApp(kName, {kUsage, kDescription, kConventions});
    app->add_option("SITE", o.site, "the site file (TOML)")->type_name("")->required();
    app->add_option("--set", o.sets,
                    "KEY=VALUE: set or override a value of the site, e.g. antenna.2.phase=45")
        ->type_name("KEY=VALUE");
    app->add_option("--elevation", o.elevation,
                    "the horizontal diagram's elevation in degrees (default 0, the horizon)");
    app->add_option("--step", o.step, "the diagrams' step in degrees, 0.1 to 90 (default 1)");
    app->add_option("--bearing", o.bearing,
                    "the vertical diagram's bearing (default that of the horizontal maximum)");
    app->add_option("--method", o.method, "sum or weighted: how the cuts make a 3-D gain")
        ->check(CLI::IsMember({"sum", "weighted"}));
    app->add_flag("--classic-sum", o.classic_sum,
                  "add power-scale gains as amplitudes, as the classic program does");
    auto* dbi = app->add_flag("--dbi", o.dbi, "levels in dBi");
    app->add_flag("--dbd", o.dbd, "levels in dBd")->excludes(dbi);
    auto* zenith = app->add_flag("--vertical-zenith", o.vertical_zenith,
                                 "read .msi/.pln VERTICAL angles from the zenith (90 the horizon) "
                                 "over the antennas' vertical keys");
    app->add_flag("--vertical-horizon", o.vertical_horizon,
                  "read them from the horizon (0 the horizon); without either, as the block's "
                  "shape shows, with a warning when it is the zenith")
        ->excludes(zenith);
    app->add_flag("--table", o.table, "print both diagrams as tables after the report");
    app->add_option("--csv", o.csv, "the horizontal diagram as CSV (- for standard output)")
        ->type_name("FILE");
    app->add_option("--vertical-csv", o.vertical_csv, "the vertical diagram as CSV (-: stdout)")
        ->type_name("FILE");
    app->add_option("--svg", o.svg, "the horizontal diagram as an SVG polar plot")
        ->type_name("FILE");
    app->add_option("--vertical-svg", o.vertical_svg, "the vertical diagram as an SVG polar plot")
        ->type_name("FILE");
    app->add_flag("--classic-orientation", o.classic_orientation,
                  "SVG: 0 to the right and labels counter-clockwise, as the classic screen");
    app->add_option("--grid", o.grid, "levels at every bearing x elevation as CSV (-: stdout)")
        ->type_name("FILE");
    app->add_option("--grid-step", o.grid_step, "the grid's step in degrees (default 1)");
    app->add_option("--msi", o.msi, "the array as a pattern file (HORIZONTAL and VERTICAL 360)")
        ->type_name("FILE");
    app->add_option("-j,--jobs", o.threads,
                    "threads for the diagrams and the grid (default: one per core); the "
                    "figures are the same on any number")
        ->type_name("N")
        ->check(CLI::Range(1u, 1024u));
    if (const std::optional<int> done = ParseToolArguments(*app, args, out)) return *done;
    return Work(o, out, err);
  });
}

}  // namespace lobemap::tools
