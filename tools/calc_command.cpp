#include "tools/calc_command.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <ostream>

#include "app/program.h"
#include "console/png_file.h"
#include "engine/antenna_check.h"
#include "engine/antenna_pair.h"
#include "engine/classic_diagram.h"
#include "engine/diagram_report.h"
#include "engine/f4_name.h"
#include "engine/output_file.h"
#include "engine/pair_units.h"
#include "engine/pattern_convert.h"
#include "engine/physical_model.h"
#include "engine/plot_svg.h"
#include "files/standard_stream.h"
#include "model/classic_run.h"
#include "model/code_page.h"
#include "model/msi_format.h"
#include "model/number_format.h"
#include "model/program_error.h"
#include "model/text_functions.h"
#include "plot/polar_frame.h"
#include "tools/calc_options.h"
#include "tools/run_tool.h"

namespace lobemap::tools {

using namespace lobemap::engine;
namespace {

std::string Shown(float value) {
  return Trim(FormatFree(value));
}

// A run's settings and antennas as the plot's title block gives them. The program's azimuth z
// (typed at F4, reported as AZ) is the bearing 360 - z.
PlotTitle CalcTitle(const CalcOptions& options, const ClassicRun& run, const std::string& unit) {
  const std::string degree = "\xC2\xB0";
  const ArraySettings& s = run.settings;
  auto bearing = [&](float azimuth) {
    return Shown(std::fmod(360.0f - std::fmod(azimuth, 360.0f), 360.0f)) + degree;
  };
  PlotTitle t;
  t.heading = options.inputs.description.empty()
                  ? "lobemap-calc " + options.inputs.ant1_path + " " + options.inputs.ant2_path
                  : options.inputs.description;
  t.columns = {"", "file", "name", "azimuth", "bearing", "tilt"};
  t.antennas.push_back({"1", options.inputs.ant1_path, Cp437ToUtf8(run.ant1.name),
                        Shown(run.orientation1.azimuth) + degree, bearing(run.orientation1.azimuth),
                        Shown(run.orientation1.tilt_deg) + degree + " down"});
  const std::string split = "split " + std::string(SplitLabel(s.split_step));
  if (options.vertical) {
    t.lines.push_back("Vertical diagram of antenna 1 (F8): its section 20" + degree +
                      " either side of its axis, the axis " + Shown(run.orientation1.tilt_deg) +
                      degree + " (the F4 tilt) below the horizon; " + split);
  } else {
    t.antennas.push_back({"2", options.inputs.ant2_path, Cp437ToUtf8(run.ant2.name),
                          Shown(run.azimuth2) + degree, bearing(run.azimuth2), ""});
    t.lines.push_back("Horizontal diagram (F2): spacing " + Shown(s.spacing_deg) + degree +
                      ", antenna 2 fed " + Shown(s.phase2_deg) + degree + " late, " +
                      Shown(s.freq_mhz) + " MHz, " + split +
                      (options.physical ? ", physical model" : ", the program's model"));
  }
  t.lines.push_back("Levels in " + unit +
                    " as the program reports them (the antenna files' unit), with the " +
                    "split; bearing = 360 - the program's azimuth");
  return t;
}

// The diagram as the plot writer takes it: index i of the program's arrays is the bearing i
// (reported as azimuth 360 - i). The vertical diagram's index i lies i degrees below antenna 1's
// axis and 360 - i that far above it; the axis lies the tilt below the horizon.
// `unit`: the levels' unit, as the report's unit line names it ("dB" where no file states one).
PlotInput CalcPlot(const CalcOptions& options, const ClassicRun& run, const AzimuthArray& field,
                   const std::string& unit) {
  const float split = run.settings.split_step;
  PlotInput p;
  auto add = [&](double angle, std::size_t i) {
    const std::optional<float> level = field[i] > 0 ? LevelDb(field[i], split) : std::nullopt;
    p.angles.push_back(angle);
    p.levels.push_back(level ? static_cast<double>(*level)
                             : -std::numeric_limits<double>::infinity());
  };
  if (options.vertical) {
    const double tilt = static_cast<double>(run.orientation1.tilt_deg);
    p.kind = PlotKind::kVerticalPolar;
    p.whole_turn = false;
    p.tilt_deg = tilt;
    for (std::size_t i = 340; i < 360; i += 2)
      add(std::fmod(tilt - static_cast<double>(360 - i) + 360, 360), i);
    for (std::size_t i = 0; i <= 20; i += 2)
      add(std::fmod(tilt + static_cast<double>(i) + 360, 360), i);
  } else {
    for (std::size_t i = 0; i < 360; ++i) add(static_cast<double>(i), i);
  }
  p.unit = unit;
  ApplyStyle(options.plot, p);
  p.title = CalcTitle(options, run, unit);
  return p;
}

std::string ProgramFileError(const std::string& path, const ProgramError& e) {
  return FileErrorMessage(path, static_cast<int>(e.number()));
}

// To standard output the picture goes straight from memory: no staging file to leave behind.
void WritePngFile(const Screen& screen, const std::string& path, std::ostream& out) {
  if (IsStandardStream(path)) {
    WriteStandardOutput(out, EncodePng(screen.raster));
    return;
  }
  try {
    WritePng(screen.raster, path);
  } catch (const ProgramError& e) {
    throw ToolError(kExitFailure, ProgramFileError(path, e));
  }
}

void PrintWarnings(const std::vector<std::string>& warnings, std::ostream& err) {
  for (const std::string& w : warnings) err << "lobemap-calc: " << w << "\n";
}

LoadedPair LoadPair(const CalcInputs& in, std::optional<GainUnit> wanted, std::ostream& err) {
  std::vector<std::string> warnings;
  LoadedPair pair = LoadAntennaPair(in.ant1_path, in.ant2_path, wanted, warnings);
  PrintWarnings(warnings, err);
  return pair;
}

// The antennas and settings as the program holds them after F4, F1 and F7. A failing step
// raises the program's own error, as the program would stop on it.
ClassicRun LoadInputs(const CalcInputs& in, const LoadedPair& pair) {
  ArraySettings settings = StartSettings();
  // An empty answer keeps the value; a typed one is the single F1 stores.
  settings.spacing_deg = in.spacing.value_or(settings.spacing_deg);
  settings.phase2_deg = in.phase.value_or(settings.phase2_deg);
  settings.freq_mhz = in.freq.value_or(settings.freq_mhz);
  settings.split_step = static_cast<float>(in.split);
  return LoadClassic(pair.ant1, {in.az1.value_or(0), in.tilt.value_or(0)}, pair.ant2,
                     in.az2.value_or(0), settings);
}

// A program error stops the tool with the antenna files, what went wrong and the program's
// error number (its error screen says only "Error occured:" and the number).
template <class Work>
auto AsTheProgram(const CalcInputs& inputs, Work&& work) {
  try {
    return work();
  } catch (const ProgramError& e) {
    throw ToolError(kExitFailure, inputs.ant1_path + ", " + inputs.ant2_path + ": " +
                                      ComputationFailure(static_cast<int>(e.number())));
  }
}

int RunSweeps(const CalcOptions& options, std::ostream& out, std::ostream& err) {
  const ClassicRun run = AsTheProgram(options.inputs, [&] {
    return LoadInputs(options.inputs, LoadPair(options.inputs, options.unit, err));
  });
  const std::vector<float> spacings = options.spacing_sweep
                                          ? options.spacing_sweep->values
                                          : std::vector<float>{run.settings.spacing_deg};
  const std::vector<float> phases = options.phase_sweep
                                        ? options.phase_sweep->values
                                        : std::vector<float>{run.settings.phase2_deg};
  const SweepArray array{run.ant1.field, run.ant2.field, run.settings.freq_mhz,
                         run.settings.split_step, options.physical};
  const SweepFormat format = options.csv.empty() ? SweepFormat::kTable : SweepFormat::kCsv;
  if (options.csv.empty() || IsStandardStream(options.csv)) {
    // Each block is checked as it goes out, so that a closed pipe stops the sweep at once.
    StreamSweep(array, spacings, phases, format, options.threads, [&](std::string_view text) {
      errno = 0;
      out.write(text.data(), static_cast<std::streamsize>(text.size()));
      CheckStandardOutput(out, errno);
    });
    WriteStandardOutput(out, "");
  } else {
    StreamedFile file(options.csv);
    StreamSweep(array, spacings, phases, format, options.threads,
                [&](std::string_view text) { file.Write(text); });
    file.Commit();
  }
  return 0;
}

int RunFinding(const CalcOptions& options, std::ostream& out, std::ostream& err, bool terminal) {
  if (!options.find.array_site.empty()) {
    return RunFindArray(options.find, options.threads, out, err, terminal);
  }
  const LoadedPair pair =
      AsTheProgram(options.inputs, [&] { return LoadPair(options.inputs, options.unit, err); });
  const ClassicRun run =
      AsTheProgram(options.inputs, [&] { return LoadInputs(options.inputs, pair); });
  return RunFind(options.find, run, pair.ant2, options.inputs.phase.given(), options.physical,
                 options.threads, out, err, terminal);
}

// What one setting gives: the diagram, its extremes and the report, and the file F6 saves.
struct OneDiagram : ClassicDiagram {
  std::string saved;  // the bytes of --out
  PairUnits units;
};

OneDiagram Compute(const CalcOptions& options, std::ostream& err) {
  const ClassicView view = options.physical   ? ClassicView::kPhysical
                           : options.vertical ? ClassicView::kVertical
                                              : ClassicView::kHorizontal;
  const LoadedPair pair = LoadPair(options.inputs, options.unit, err);
  OneDiagram d{ComputeClassicDiagram(LoadInputs(options.inputs, pair), view), {}, pair.units};
  if (!options.out.empty()) {
    d.saved = SavedResultBytes(
        ResultToSave(d.run, d.field, TypedDescription(options.inputs.description)));
  }
  return d;
}

int RunOne(const CalcOptions& options, std::ostream& out, std::ostream& err) {
  if (!options.out.empty()) TypedDescription(options.inputs.description);  // bad input first
  const OneDiagram d = AsTheProgram(options.inputs, [&] { return Compute(options, err); });
  // Only the picture needs the program's screen: the same keys, typed into the program. It is
  // taken before any file is written, so that a failure leaves none behind.
  std::optional<Screen> screen;
  if (!options.png.empty()) {
    CalcInputs inputs = options.inputs;
    inputs.plot = options.vertical ? CalcPlot::kVertical : CalcPlot::kHorizontal;
    inputs.save = !options.out.empty();
    screen = RunCalcSession(inputs);
  }

  if (!options.out.empty()) WriteOutput(options.out, d.saved, out);
  if (!options.svg.empty()) {
    const PlotInput plot = AsTheProgram(options.inputs, [&] {
      return CalcPlot(options, d.run, d.field, LevelUnitName(d.units.levels));
    });
    WriteOutput(options.svg, PlotSvg(plot), out);
  }
  if (screen) WritePngFile(*screen, options.png, out);
  if (!options.csv.empty()) {
    const DiagramKind kind = options.vertical ? DiagramKind::kVertical : DiagramKind::kHorizontal;
    WriteOutput(
        options.csv,
        DiagramCsv(d.field, d.step, d.run.settings.split_step, kind, LevelUnitName(d.units.levels)),
        out);
  }
  // Standard output holds the one file that goes there alone.
  const bool file_to_output = IsStandardStream(options.out) || IsStandardStream(options.csv) ||
                              IsStandardStream(options.svg) || IsStandardStream(options.png);
  if (!file_to_output) {
    for (const std::string& line : d.report) out << line << "\n";
    // Files that state no unit keep the classic program's report alone.
    if (d.units.levels) {
      out << UnitLine(d.units, options.inputs.ant1_path, options.inputs.ant2_path) << "\n";
    }
    if (options.vertical) out << VerticalExtremesLine(d.extremes) << "\n";
  }
  return 0;
}

}  // namespace

int RunCalc(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            bool err_is_terminal) {
  return RunTool("lobemap-calc", args, out, err, [&] {
    CalcOptions options;
    if (const std::optional<int> done = ParseCalcArguments(args, options, out)) return *done;
    if (options.find.on) return RunFinding(options, out, err, err_is_terminal);
    if (options.spacing_sweep || options.phase_sweep) return RunSweeps(options, out, err);
    const int status = RunOne(options, out, err);
    // A result F4 could not load again is said so (it is written all the same).
    const std::string problem =
        options.out.empty() || IsStandardStream(options.out)
            ? ""
            : F4NameProblem(std::filesystem::path(options.out).filename().string());
    if (!problem.empty()) {
      err << "lobemap-calc: " << options.out << ": warning: F4 cannot load this name (" << problem
          << ")\n";
    }
    return status;
  });
}

}  // namespace lobemap::tools
