#include "tools/calc_command.h"

#include <filesystem>
#include <ostream>

#include "antenna/antenna_file.h"
#include "console/code_page.h"
#include "console/console.h"
#include "console/png_file.h"
#include "console/text_functions.h"
#include "frontend/cli/standard_stream.h"
#include "model/number_format.h"
#include "model/phasor_sum.h"
#include "model/program_error.h"
#include "plot/polar_frame.h"
#include "tools/calc_options.h"
#include "tools/diagram_report.h"
#include "tools/output_file.h"
#include "tools/physical_model.h"
#include "tools/polar_svg.h"
#include "tools/quiet_display.h"
#include "tools/tool_error.h"

namespace lobemap::tools {
namespace {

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

// Writes text to a file, or to standard output for "-".
void Emit(const std::string& path, const std::string& text, std::ostream& out) {
  if (cli::IsStandardStream(path)) {
    out << text;
  } else {
    WriteWholeFile(path, text);
  }
}

std::string ProgramFileError(const std::string& path, const ProgramError& e) {
  const int number = static_cast<int>(e.number());
  return path + ": file error " + std::to_string(number) + " (" + ErrorMeaning(number) + ")";
}

void WritePngFile(const Screen& screen, const std::string& path, std::ostream& out) {
  cli::OutputPath output(path, out);
  try {
    WritePng(screen.raster, output.path());
  } catch (const ProgramError& e) {
    throw ToolError(kExitFailure, ProgramFileError(path, e));
  }
  output.Finish();
}

int RunSweeps(const CalcOptions& options, std::ostream& out) {
  CalcInputs inputs = options.inputs;
  inputs.plot = CalcPlot::kNone;
  const CalcSession session = RunCalcSession(inputs);
  const std::vector<float> spacings = options.spacing_sweep
                                          ? options.spacing_sweep->values
                                          : std::vector<float>{session.state.spacing_deg};
  const std::vector<float> phases = options.phase_sweep
                                        ? options.phase_sweep->values
                                        : std::vector<float>{session.state.phase2_deg};
  const std::vector<SweepRow> rows = RunSweep(session.state, spacings, phases, options.physical);
  if (options.csv.empty()) {
    out << SweepTable(rows);
  } else {
    Emit(options.csv, SweepCsv(rows), out);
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
      cli::OutputPath output(options.out, out);
      try {
        WriteAntennaFile(result, console, std::filesystem::absolute(output.path()).string(),
                         Utf8ToCp437(options.inputs.description));
      } catch (const ProgramError& e) {
        throw ToolError(kExitFailure, ProgramFileError(options.out, e));
      }
      output.Finish();
    } else {
      Emit(options.out, session.saved_file, out);
    }
  }
  if (!options.svg.empty()) {
    SvgDiagram diagram;
    diagram.field = &field;
    diagram.step = step;
    diagram.split_step = state.split_step;
    diagram.extremes = extremes;
    diagram.caption = Caption(state, options.vertical, options.physical);
    Emit(options.svg, PolarSvg(diagram), out);
  }
  if (!options.png.empty()) WritePngFile(session.screen, options.png, out);
  if (!options.csv.empty()) Emit(options.csv, DiagramCsv(field, step, state.split_step), out);
  // Standard output holds the one file that goes there alone.
  const bool file_to_output =
      cli::IsStandardStream(options.out) || cli::IsStandardStream(options.csv) ||
      cli::IsStandardStream(options.svg) || cli::IsStandardStream(options.png);
  if (!file_to_output) {
    for (const std::string& line : report) out << line << "\n";
  }
  return 0;
}

}  // namespace

int RunCalc(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return RunTool("lobemap-calc", args, err, [&] {
    CalcOptions options;
    if (const std::optional<int> done = ParseCalcArguments(args, options, out)) return *done;
    if (options.spacing_sweep || options.phase_sweep) return RunSweeps(options, out);
    return RunOne(options, out);
  });
}

}  // namespace lobemap::tools
