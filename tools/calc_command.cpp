#include "tools/calc_command.h"

#include <charconv>
#include <filesystem>
#include <ostream>

#include "antenna/antenna_file.h"
#include "console/code_page.h"
#include "console/console.h"
#include "console/png_file.h"
#include "console/text_functions.h"
#include "model/number_format.h"
#include "model/phasor_sum.h"
#include "model/program_error.h"
#include "plot/polar_frame.h"
#include "tools/antenna_name_warning.h"
#include "tools/diagram_report.h"
#include "tools/output_file.h"
#include "tools/physical_model.h"
#include "tools/polar_svg.h"
#include "tools/quiet_display.h"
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

std::string Shown(float value) {
  return Trim(FormatFree(value));
}

std::vector<std::string> Caption(const ProgramState& state, bool vertical, bool physical) {
  const std::string degree = "\xC2\xB0";
  std::vector<std::string> caption;
  caption.push_back("Antenna 1: " + Cp437ToUtf8(state.ant1_name) + ", azimuth " +
                    Shown(state.azimuth1) + degree + ", tilt " + Shown(state.tilt_deg) + degree +
                    "   Antenna 2: " + Cp437ToUtf8(state.ant2_name) + ", azimuth " +
                    Shown(state.azimuth2) + degree);
  if (vertical) {
    caption.push_back("Vertical diagram of antenna 1, split " +
                      std::string(SplitLabel(state.split_step)));
  } else {
    caption.push_back("Spacing " + Shown(state.spacing_deg) + degree + ", phase " +
                      Shown(state.phase2_deg) + degree + ", " + Shown(state.freq_mhz) +
                      " MHz, split " + std::string(SplitLabel(state.split_step)) +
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

int RunSweeps(const CalcOptions& options, std::ostream& out) {
  CalcInputs inputs = options.inputs;
  inputs.plot = CalcPlot::kNone;
  const CalcSession session = RunCalcSession(inputs);
  const ProgramState& state = session.state;
  const std::vector<float> spacings =
      options.spacing_sweep ? options.spacing_sweep->values : std::vector<float>{state.spacing_deg};
  const std::vector<float> phases =
      options.phase_sweep ? options.phase_sweep->values : std::vector<float>{state.phase2_deg};
  const SweepArray array{state.ant1_field, state.ant2_field, state.freq_mhz, state.split_step,
                         options.physical};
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

int RunOne(const CalcOptions& options, std::ostream& out) {
  CalcInputs inputs = options.inputs;
  inputs.plot = options.physical   ? CalcPlot::kNone
                : options.vertical ? CalcPlot::kVertical
                                   : CalcPlot::kHorizontal;
  inputs.save = !options.out.empty() && !options.physical;
  const CalcSession session = RunCalcSession(inputs);
  const ProgramState& state = session.state;

  AzimuthArray field = state.result_field;
  Extremes extremes;
  std::array<std::string, 4> report;
  int step = 1;
  if (options.physical) {
    const CombinedField power = ComputePhysicalField(
        state.ant1_field, state.ant2_field, state.spacing_deg, state.phase2_deg, state.freq_mhz);
    field = power.result_field;
    extremes = {power.max_field, power.max_az, power.min_field, power.min_az};
    report =
        ReportLines(power.max_field, power.max_az, power.min_field, power.min_az, state.split_step);
  } else if (options.vertical) {
    step = 2;
    extremes = FindVerticalExtremes(field);
    report = ReportLines(extremes.max_field, extremes.max_az, extremes.min_field, extremes.min_az,
                         state.split_step);
  } else {
    // The same sum again for the markers: the panel shows its levels, not its indices' values.
    const CombinedField sum = ComputeCombinedField(
        state.ant1_field, state.ant2_field, state.spacing_deg, state.phase2_deg, state.freq_mhz);
    extremes = {sum.max_field, sum.max_az, sum.min_field, sum.min_az};
    report = PanelReportLines(session.screen);
  }

  if (!options.out.empty()) {
    if (options.physical) {
      // The program's own file writer, on the physical diagram.
      ProgramState result = state;
      result.result_field = field;
      QuietDisplay display;
      Console console(display);
      try {
        WriteAntennaFile(result, console, std::filesystem::absolute(options.out).string(),
                         Utf8ToCp437(options.inputs.description));
      } catch (const ProgramError& e) {
        throw ToolError(kExitFailure, ProgramFileError(options.out, e));
      }
    } else {
      WriteWholeFile(options.out, session.saved_file);
    }
  }
  if (!options.svg.empty()) {
    SvgDiagram diagram;
    diagram.field = &field;
    diagram.step = step;
    diagram.split_step = state.split_step;
    diagram.extremes = extremes;
    diagram.caption = Caption(state, options.vertical, options.physical);
    WriteWholeFile(options.svg, PolarSvg(diagram));
  }
  if (!options.png.empty()) WritePngFile(session.screen, options.png);
  if (!options.csv.empty())
    WriteOutput(options.csv, DiagramCsv(field, step, state.split_step), out);
  if (options.csv != "-") {
    for (const std::string& line : report) out << line << "\n";
  }
  return 0;
}

}  // namespace

CalcOptions ParseCalcArguments(const std::vector<std::string>& args) {
  CalcOptions options;
  std::vector<std::string> files;
  bool desc_given = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const auto value = [&]() -> const std::string& {
      if (i + 1 == args.size()) throw BadCall(arg + " needs a value");
      return args[++i];
    };
    if (arg == "--az1") {
      options.inputs.az1 = NumberArgument(arg, value());
    } else if (arg == "--tilt") {
      options.inputs.tilt = NumberArgument(arg, value());
    } else if (arg == "--az2") {
      options.inputs.az2 = NumberArgument(arg, value());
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
  if (files.size() != 2) throw BadCall("needs two antenna files");
  options.inputs.ant1_path = files[0];
  options.inputs.ant2_path = files[1];
  const bool sweep = options.spacing_sweep || options.phase_sweep;
  if (desc_given && options.out.empty()) throw BadCall("--desc goes with --out");
  if (options.vertical && options.physical) {
    throw BadCall("--physical is a model of the array; the vertical diagram is antenna 1 alone");
  }
  if (options.physical && !options.png.empty()) {
    throw BadCall("--png shows the program's own screen, which has no physical model");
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

  -j, --jobs N     threads for a sweep (default: one per core)

Antenna files are read as the program reads them, whatever their names and folders.
Exit status: 0 done, 1 a file that cannot be read or written or a program error (its error
line is shown), 2 bad arguments.
)";
}

int RunCalc(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return RunTool(
      "lobemap-calc", args, CalcHelp(),
      [&] {
        const CalcOptions options = ParseCalcArguments(args);
        if (options.spacing_sweep || options.phase_sweep) return RunSweeps(options, out);
        const int status = RunOne(options, out);
        if (!options.out.empty()) {
          const std::string warning = AntennaNameWarning(options.out);
          if (!warning.empty()) err << "lobemap-calc: " << warning << "\n";
        }
        return status;
      },
      out, err);
}

}  // namespace lobemap::tools
