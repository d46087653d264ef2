#include "tools/calc_command.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <limits>
#include <ostream>

#include "app/program.h"
#include "console/code_page.h"
#include "console/png_file.h"
#include "console/text_functions.h"
#include "model/checked_math.h"
#include "model/classic_run.h"
#include "model/number_format.h"
#include "model/program_error.h"
#include "model/vertical_trace.h"
#include "plot/polar_frame.h"
#include "tools/diagram_report.h"
#include "tools/f4_name.h"
#include "tools/output_file.h"
#include "tools/pattern_convert.h"
#include "tools/physical_model.h"
#include "tools/polar_svg.h"
#include "tools/tool_error.h"

namespace lobemap::tools {
namespace {

ToolError BadCall(const std::string& message) {
  return ToolError(kExitBadInput, message);
}

// A number as the keyboard takes it: the whole text one number.
std::string NumberArgument(const std::string& option, const std::string& value) {
  if (Trim(value).empty() || !IsWholeNumber(value)) {
    throw BadCall(option + " needs a number, not: " + value);
  }
  return Trim(value);
}

// A number for an F4 prompt, which asks again for one beyond the single range (no list of keys
// could answer that).
std::string AntennaArgument(const std::string& option, const std::string& value) {
  const std::string typed = NumberArgument(option, value);
  const std::optional<double> number = ReadDouble(typed);
  if (!number || !(std::fabs(*number) <= static_cast<double>(std::numeric_limits<float>::max()))) {
    throw BadCall(option + " is beyond the single range: " + value);
  }
  return typed;
}

std::string Shown(float value) {
  return Trim(FormatFree(value));
}

std::vector<std::string> Caption(const ClassicRun& run, bool vertical, bool physical) {
  const std::string degree = "\xC2\xB0";
  const ArraySettings& s = run.settings;
  std::vector<std::string> caption;
  caption.push_back(
      "Antenna 1: " + Cp437ToUtf8(run.ant1.name) + ", azimuth " + Shown(run.orientation1.azimuth) +
      degree + ", tilt " + Shown(run.orientation1.tilt_deg) + degree +
      "   Antenna 2: " + Cp437ToUtf8(run.ant2.name) + ", azimuth " + Shown(run.azimuth2) + degree);
  if (vertical) {
    caption.push_back("Vertical diagram of antenna 1, split " +
                      std::string(SplitLabel(s.split_step)));
  } else {
    caption.push_back("Spacing " + Shown(s.spacing_deg) + degree + ", phase " +
                      Shown(s.phase2_deg) + degree + ", " + Shown(s.freq_mhz) + " MHz, split " +
                      std::string(SplitLabel(s.split_step)) +
                      (physical ? ", physical model" : ", program model"));
  }
  return caption;
}

std::string ProgramFileError(const std::string& path, const ProgramError& e) {
  return FileErrorMessage(path, static_cast<int>(e.number()));
}

void WritePngFile(const Screen& screen, const std::string& path) {
  try {
    WritePng(screen.raster, path);
  } catch (const ProgramError& e) {
    throw ToolError(kExitFailure, ProgramFileError(path, e));
  }
}

// An antenna file's bytes, read whatever its name and folder; a pattern (.msi, .pln) is
// converted in memory as lobemap-convert converts it, its warnings added to `warnings`.
std::string AntennaBytes(const std::string& path, std::vector<std::string>& warnings) {
  CheckInputFile(path);  // "no such file", "is a FIFO, not a regular file", ...
  if (KindOfPath(path) == PatternFileKind::kMsi) {
    return AntennaFileFromPattern(ReadWholeFile(path), path, {}, warnings);
  }
  return ReadWholeFile(path);
}

void PrintWarnings(const std::vector<std::string>& warnings, std::ostream& err) {
  for (const std::string& w : warnings) err << "lobemap-calc: " << w << "\n";
}

// A parameter as F1 takes the typed text: an empty answer keeps the value.
float Parameter(const std::string& typed, float value) {
  return typed.empty() ? value : ToSingle(ParseNumber(typed));
}

// The line of the error screen a program error ends the tool with.
std::string ProgramStopped(const ProgramError& e) {
  return "the program stopped: " + Trim(ErrorScreenLine(e.number())) + " (" +
         ErrorMeaning(e.number()) + ")";
}

// An antenna file read as the program reads it; an error also names the file and the line of
// the item that raised it.
Pattern ReadAntenna(const std::string& path, const std::string& bytes, PatternParts parts) {
  ItemReader reader(bytes);
  try {
    return ReadPattern(reader, parts);
  } catch (const ProgramError& e) {
    throw ToolError(kExitFailure, ProgramStopped(e) + "\n  at " + path + ":" +
                                      std::to_string(reader.item_line()));
  }
}

// The antennas and settings as the program holds them after F4, F1 and F7. A failing step
// raises the program's own error, as the program would stop on it.
ClassicRun LoadInputs(const CalcInputs& in, std::ostream& err) {
  std::vector<std::string> warnings;
  const std::string bytes1 = AntennaBytes(in.ant1_path, warnings);
  const std::string bytes2 = AntennaBytes(in.ant2_path, warnings);
  PrintWarnings(warnings, err);
  const Pattern ant1 = ReadAntenna(in.ant1_path, bytes1, PatternParts::kHorizontalAndVertical);
  const Pattern ant2 = ReadAntenna(in.ant2_path, bytes2, PatternParts::kHorizontal);
  ArraySettings settings = StartSettings();
  settings.spacing_deg = Parameter(in.spacing, settings.spacing_deg);
  settings.phase2_deg = Parameter(in.phase, settings.phase2_deg);
  settings.freq_mhz = Parameter(in.freq, settings.freq_mhz);
  settings.split_step = static_cast<float>(in.split);
  return LoadClassic(ant1, {Parameter(in.az1, 0), Parameter(in.tilt, 0)}, ant2,
                     Parameter(in.az2, 0), settings);
}

// A program error stops the tool with the error screen's line.
template <class Work>
auto AsTheProgram(Work&& work) {
  try {
    return work();
  } catch (const ProgramError& e) {
    throw ToolError(kExitFailure, ProgramStopped(e));
  }
}

int RunSweeps(const CalcOptions& options, std::ostream& out, std::ostream& err) {
  const ClassicRun run = AsTheProgram([&] { return LoadInputs(options.inputs, err); });
  const std::vector<float> spacings = options.spacing_sweep
                                          ? options.spacing_sweep->values
                                          : std::vector<float>{run.settings.spacing_deg};
  const std::vector<float> phases = options.phase_sweep
                                        ? options.phase_sweep->values
                                        : std::vector<float>{run.settings.phase2_deg};
  const SweepArray array{run.ant1.field, run.ant2.field, run.settings.freq_mhz,
                         run.settings.split_step, options.physical};
  const SweepFormat format = options.csv.empty() ? SweepFormat::kTable : SweepFormat::kCsv;
  if (options.csv.empty() || options.csv == "-") {
    StreamSweep(array, spacings, phases, format, options.threads, [&](std::string_view text) {
      out.write(text.data(), static_cast<std::streamsize>(text.size()));
    });
    out.flush();
  } else {
    StreamedFile file(options.csv);
    StreamSweep(array, spacings, phases, format, options.threads,
                [&](std::string_view text) { file.Write(text); });
    file.Commit();
  }
  return 0;
}

int RunFinding(const CalcOptions& options, std::ostream& out, std::ostream& err) {
  const bool terminal = &err == &std::cerr && isatty(STDERR_FILENO) == 1;
  if (!options.find.array_site.empty()) {
    return RunFindArray(options.find, options.threads, out, err, terminal);
  }
  const ClassicRun run = AsTheProgram([&] { return LoadInputs(options.inputs, err); });
  const Pattern ant2 = AsTheProgram([&] {
    std::vector<std::string> given;  // LoadInputs has given its warnings
    return ReadPattern(AntennaBytes(options.inputs.ant2_path, given), PatternParts::kHorizontal);
  });
  return RunFind(options.find, run, ant2, !options.inputs.phase.empty(), options.physical,
                 options.threads, out, err, terminal);
}

// What one setting gives: the diagram, its extremes and the report, and the file F6 saves.
struct OneDiagram {
  ClassicRun run;
  AzimuthArray field{};
  int step = 1;
  Extremes extremes;
  std::array<std::string, 4> report;
  std::string saved;  // the bytes of --out
};

OneDiagram Compute(const CalcOptions& options, std::ostream& err) {
  OneDiagram d;
  d.run = LoadInputs(options.inputs, err);
  const ClassicRun& run = d.run;
  const float split = run.settings.split_step;
  if (options.physical) {
    const CombinedField power =
        ComputePhysicalField(run.ant1.field, run.ant2.field, run.settings.spacing_deg,
                             run.settings.phase2_deg, run.settings.freq_mhz);
    d.field = power.result_field;
    d.extremes = {power.max_field, power.max_az, power.min_field, power.min_az};
  } else if (options.vertical) {
    // F8: the trace's magnitudes at the even indices; nothing else has been computed yet.
    StoreVerticalDiagram(VerticalTraceField(run.ant1.vert_field, run.ant1.vert_ref), d.field);
    d.step = 2;
    d.extremes = FindVerticalExtremes(d.field);
  } else {
    d.run.result = CombineAntennas(run.ant1.field, run.ant2.field, run.settings);
    const CombinedField& sum = d.run.result.sum;
    d.field = sum.result_field;
    d.extremes = {sum.max_field, sum.max_az, sum.min_field, sum.min_az};
  }
  const Extremes& e = d.extremes;
  d.report = ReportLines(e.max_field, e.max_az, e.min_field, e.min_az, split);
  if (!options.out.empty()) {
    d.saved =
        SavedResultBytes(ResultToSave(run, d.field, TypedDescription(options.inputs.description)));
  }
  return d;
}

int RunOne(const CalcOptions& options, std::ostream& out, std::ostream& err) {
  if (!options.out.empty()) TypedDescription(options.inputs.description);  // bad input first
  const OneDiagram d = AsTheProgram([&] { return Compute(options, err); });
  // Only the picture needs the program's screen: the same keys, typed into the program. It is
  // taken before any file is written, so that a failure leaves none behind.
  std::optional<Screen> screen;
  if (!options.png.empty()) {
    CalcInputs inputs = options.inputs;
    inputs.plot = options.vertical ? CalcPlot::kVertical : CalcPlot::kHorizontal;
    inputs.save = !options.out.empty();
    screen = RunCalcSession(inputs);
  }

  if (!options.out.empty()) WriteWholeFile(options.out, d.saved);
  if (!options.svg.empty()) {
    SvgDiagram diagram;
    diagram.field = &d.field;
    diagram.step = d.step;
    diagram.split_step = d.run.settings.split_step;
    diagram.extremes = d.extremes;
    diagram.caption = Caption(d.run, options.vertical, options.physical);
    WriteWholeFile(options.svg, PolarSvg(diagram));
  }
  if (screen) WritePngFile(*screen, options.png);
  if (!options.csv.empty())
    WriteOutput(options.csv, DiagramCsv(d.field, d.step, d.run.settings.split_step), out);
  if (options.csv != "-") {
    for (const std::string& line : d.report) out << line << "\n";
  }
  return 0;
}

}  // namespace

CalcOptions ParseCalcArguments(const std::vector<std::string>& args) {
  CalcOptions options;
  std::vector<std::string> files;
  bool desc_given = false;
  FindOptions& find = options.find;
  find.on = std::find(args.begin(), args.end(), "--find") != args.end();
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const auto value = [&]() -> const std::string& {
      if (i + 1 == args.size()) throw BadCall(arg + " needs a value");
      return args[++i];
    };
    if (find.on && (arg == "--phase" || arg == "--spacing" || arg == "--split" || arg == "--az2") &&
        i + 1 < args.size() && IsSweep(args[i + 1])) {
      // A search range.
      const SearchRange range = ParseSearchRange(arg, value());
      if (arg == "--phase") find.phase = range;
      if (arg == "--spacing") find.spacing = range;
      if (arg == "--az2") find.azimuth2 = range;
      if (arg == "--split") {
        if (range.low < 1 || range.high > 4 || range.low != std::floor(range.low) ||
            range.high != std::floor(range.high)) {
          throw BadCall("--split ranges over whole steps from 1 to 4, not: " + args[i]);
        }
        find.split = range;
      }
    } else if (arg == "--find") {
    } else if (arg == "--null" || arg == "--max" || arg == "--floor" || arg == "--ratio") {
      if (!find.on) throw BadCall(arg + " is a goal of --find");
      find.goals.push_back(ParseGoal(arg, value()));
    } else if (arg == "--array") {
      find.array_site = value();
    } else if (arg == "--top") {
      const std::string& text = value();
      std::size_t top = 0;
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), top);
      if (ec != std::errc() || end != text.data() + text.size() || top == 0 || top > 100) {
        throw BadCall("--top is a number of settings from 1 to 100, not: " + text);
      }
      find.top = top;
    } else if (arg == "--az1") {
      options.inputs.az1 = AntennaArgument(arg, value());
    } else if (arg == "--tilt") {
      options.inputs.tilt = AntennaArgument(arg, value());
    } else if (arg == "--az2") {
      options.inputs.az2 = AntennaArgument(arg, value());
    } else if (arg == "--spacing" || arg == "--phase") {
      const std::string& text = value();
      std::string& typed = arg == "--spacing" ? options.inputs.spacing : options.inputs.phase;
      std::optional<SweepRange>& sweep =
          arg == "--spacing" ? options.spacing_sweep : options.phase_sweep;
      if (IsSweep(text)) {
        sweep = ParseSweep(arg, text);
        typed.clear();
      } else {
        typed = NumberArgument(arg, text);
        sweep.reset();
      }
    } else if (arg == "--freq") {
      options.inputs.freq = NumberArgument(arg, value());
      if (ParseNumber(options.inputs.freq) == 0) {
        throw BadCall("--freq must not be 0: a frequency of 0 has no wavelength");
      }
      // The program holds the frequency as a single: one too small for it is 0 there too.
      if (static_cast<float>(ParseNumber(options.inputs.freq)) == 0.0f) {
        throw BadCall("--freq " + options.inputs.freq +
                      " is 0 as a single: a frequency of 0 has no wavelength");
      }
    } else if (arg == "--split") {
      const std::string& text = value();
      if (text.size() != 1 || text[0] < '1' || text[0] > '4') {
        throw BadCall("--split is 1, 2, 3 or 4, not: " + text);
      }
      options.inputs.split = text[0] - '0';
    } else if (arg == "-j" || arg == "--jobs") {
      const std::string& text = value();
      unsigned threads = 0;
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), threads);
      if (ec != std::errc() || end != text.data() + text.size() || threads == 0 || threads > 1024) {
        throw BadCall(arg + " is a number of threads from 1 to 1024, not: " + text);
      }
      options.threads = threads;
    } else if (arg == "--vertical") {
      options.vertical = true;
    } else if (arg == "--physical") {
      options.physical = true;
    } else if (arg == "--out") {
      options.out = value();
    } else if (arg == "--desc") {
      options.inputs.description = value();
      desc_given = true;
    } else if (arg == "--csv") {
      options.csv = value();
    } else if (arg == "--svg") {
      options.svg = value();
    } else if (arg == "--png") {
      options.png = value();
    } else if (arg.size() > 1 && arg[0] == '-') {
      throw BadCall("unknown option " + arg);
    } else {
      files.push_back(arg);
    }
  }
  if (!find.array_site.empty()) {
    if (!find.on) throw BadCall("--array goes with --find");
    if (!files.empty()) throw BadCall("--array takes its antennas from the site, not from files");
  } else {
    if (files.size() != 2) throw BadCall("needs two antenna files");
    options.inputs.ant1_path = files[0];
    options.inputs.ant2_path = files[1];
  }
  const bool sweep = options.spacing_sweep || options.phase_sweep;
  if (desc_given && options.out.empty()) throw BadCall("--desc goes with --out");
  if (options.vertical && options.physical) {
    throw BadCall("--physical is a model of the array; the vertical diagram is antenna 1 alone");
  }
  if (options.physical && !options.png.empty()) {
    throw BadCall("--png shows the program's own screen, which has no physical model");
  }
  if (find.on) {
    if (find.goals.empty()) throw BadCall("--find needs a goal: --null, --max, --floor or --ratio");
    if (sweep || options.vertical || !options.out.empty() || !options.svg.empty() ||
        !options.png.empty() || !options.csv.empty()) {
      throw BadCall(
          "--find prints the settings it found; --vertical, --out, --svg, --png, --csv and "
          "sweeps are for settings given");
    }
  }
  if (sweep &&
      (options.vertical || !options.out.empty() || !options.svg.empty() || !options.png.empty())) {
    throw BadCall(
        "a sweep prints a table (or --csv); --vertical, --out, --svg and --png are for "
        "one setting");
  }
  return options;
}

std::string CalcHelp() {
  return R"(Usage: lobemap-calc ANT1 ANT2 [--az1 DEG] [--tilt DEG] [--az2 DEG] [--spacing DEG]
                   [--phase DEG] [--freq MHZ] [--split 1..4] [--vertical] [--physical]
                   [--out FILE.ANT [--desc TEXT]] [--csv FILE|-] [--svg FILE] [--png FILE]
                   [-j N]
       lobemap-calc ANT1 ANT2 --find GOAL... [--phase LOW:HIGH] [--spacing LOW:HIGH]
                   [--split LOW:HIGH] [--az2 LOW:HIGH] [--top N] [other values held]
       lobemap-calc --array SITE.toml --find GOAL... [--top N]

Computes the combined diagram of two antenna files as the program does after F4 (the two
files, --az1, --tilt, --az2), F1 (--spacing, --phase, --freq), F7 (--split) and F2, or F8
with --vertical, and prints the panel's report: maximum gain and deepest null with their
azimuths. Options left out keep the program's start-up values (azimuths and tilt 0, spacing
180, phase 0, 875 MHz, split 1 = 0 dB).

  --out FILE.ANT   the result as F6 saves it, byte for byte; --desc is its description line
  --csv FILE|-     one row per degree: index, reported azimuth (360 - index), field value,
                   level in dB with the split ("-": standard output, without the report)
  --svg FILE       a polar diagram for reports: the frame's dB rings and labels, the curve,
                   the maximum and the null marked, the parameters in a caption
  --png FILE       the program's own screen after the same keys
  --vertical       the vertical diagram of antenna 1 (F8): every second degree
  --physical       feeds each antenna half the power and adds the field amplitudes (square
                   roots of half the power-scale values) as phasors with the program's phase;
                   the program itself adds the power-scale values as if they were amplitudes

Sweeps: --spacing and --phase also take FIRST:LAST:STEP (either or both). Each setting is one
row with the maximum gain, its azimuth, the deepest null and its azimuth, as a table, or as CSV
with --csv FILE|-. The settings are spread over every core (-j N: N threads); the rows come
out in their order as they are done, each the row of that setting on its own.

  -j, --jobs N     threads for a sweep or a search (default: one per core)

The design search (--find) looks for the settings that best meet its goals, bearings as the
report gives them (360 - index):
  --null B[:W]     a null toward bearing B, or as deep as possible across the sector of W
                   degrees centred on it
  --max B          the main lobe on bearing B
  --floor B:W:DB   at least DB dB across the sector
  --ratio A:B:DB   the level toward A at least DB dB over that toward B
It always varies the phase (0:360, or --phase LOW:HIGH; a plain --phase DEG holds it), and
the spacing, the split and antenna 2's azimuth where --spacing, --split and --az2 give
LOW:HIGH; other values are held as given. A grid over the ranges, then the best points of it
refined down to 0.01 degree (0.1 for the azimuth). It prints the best settings (--top N, 5)
ranked, each as the options that give it, with its report and how far each goal is met, then
how many settings it evaluated and how long it took; progress on standard error when that is
a terminal and the search runs longer than a second.
  --array SITE.toml  the search on lobemap-array's engine: over the values the site leaves
                   free (free.phase, free.power_db, free.east, free.north, free.up = [LOW,
                   HIGH] in an [[antenna]] table), on the horizontal diagram at the horizon,
                   bearings clockwise from north; each result as --set options of
                   lobemap-array with its figures

Antenna files are read as the program reads them, whatever their names and folders. ANT1 and
ANT2 may also be patterns (.msi, .pln): they are converted in memory as lobemap-convert
converts them, with its warnings.
Exit status: 0 done, 1 a file that cannot be read or written or a program error (its error
line is shown), 2 bad arguments.
)";
}

int RunCalc(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return RunTool(
      "lobemap-calc", args, CalcHelp(),
      [&] {
        const CalcOptions options = ParseCalcArguments(args);
        if (options.find.on) return RunFinding(options, out, err);
        if (options.spacing_sweep || options.phase_sweep) return RunSweeps(options, out, err);
        const int status = RunOne(options, out, err);
        // A result F4 could not load again is said so (it is written all the same).
        const std::string problem =
            options.out.empty()
                ? ""
                : F4NameProblem(std::filesystem::path(options.out).filename().string());
        if (!problem.empty()) {
          err << "lobemap-calc: " << options.out << ": warning: F4 cannot load this name ("
              << problem << ")\n";
        }
        return status;
      },
      out, err);
}

}  // namespace lobemap::tools
