#include "tools/calc_options.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <memory>

#include "console/text_functions.h"
#include "frontend/cli/command_line.h"
#include "frontend/cli/standard_stream.h"
#include "model/number_format.h"
#include "tools/sweep.h"
#include "tools/tool_error.h"

namespace lobemap::tools {
namespace {

// The options as typed; CalcOptions is made from them once each is checked.
struct CalcArguments {
  std::vector<std::string> files;
  std::string az1, tilt, az2, spacing, phase, freq, split, jobs, out, desc, csv, svg, png;
  bool vertical = false;
  bool physical = false;
};

const cli::HelpText kHelp = {
    "Usage: lobemap-calc ANT1 ANT2 [--az1 DEG] [--tilt DEG] [--az2 DEG] [--spacing DEG]\n"
    "                   [--phase DEG] [--freq MHZ] [--split 1..4] [--vertical] [--physical]\n"
    "                   [--out FILE.ANT [--desc TEXT]] [--csv FILE] [--svg FILE] [--png FILE]",
    "Computes the combined diagram of two antenna files as the program does after F4 (the two\n"
    "files, --az1, --tilt, --az2), F1 (--spacing, --phase, --freq), F7 (--split) and F2, or F8\n"
    "with --vertical, and prints the panel's report: maximum gain and deepest null with their\n"
    "azimuths. Options left out keep the program's start-up values (azimuths and tilt 0, spacing\n"
    "180, phase 0, 875 MHz, split 1 = 0 dB).",
    "Sweeps: --spacing and --phase also take FIRST:LAST:STEP (either or both). Each setting is "
    "one\n"
    "row with the maximum gain, its azimuth, the deepest null and its azimuth, as a table, or as "
    "CSV\n"
    "with --csv FILE. The settings are spread over every core (-j N: N threads); the rows come\n"
    "out in their order as they are done, each the row of that setting on its own.\n"
    "\n"
    "\"-\" as FILE is standard output (one of them at a time); the report is then left out.\n"
    "Antenna files are read as the program reads them, whatever their names and folders.\n"
    "\n"
    "Exit status: 0 done, 1 a file that cannot be read or written or a program error (the\n"
    "message names the files and the error), 2 bad arguments or a file that is not an antenna\n"
    "file (the message names the line).\n"};

std::unique_ptr<CLI::App> DeclareOptions(CalcArguments& a) {
  auto app = cli::MakeApp("lobemap-calc", kHelp);
  app->add_option("ANTENNAS", a.files, "the two antenna files, ANT1 and ANT2")->type_name("");
  app->add_option("--az1", a.az1, "azimuth of antenna 1 (F4)")->type_name("DEG");
  app->add_option("--tilt", a.tilt, "down-tilt of antenna 1 (F4)")->type_name("DEG");
  app->add_option("--az2", a.az2, "azimuth of antenna 2 (F4)")->type_name("DEG");
  app->add_option("--spacing", a.spacing, "spacing in electrical degrees (F1), or a sweep")
      ->type_name("DEG");
  app->add_option("--phase", a.phase, "feed phase of antenna 2 (F1), or a sweep")->type_name("DEG");
  app->add_option("--freq", a.freq, "frequency (F1)")->type_name("MHZ");
  app->add_option("--split", a.split, "power split (F7): 1 = 0 dB, 2, 3, 4")->type_name("1..4");
  app->add_option("-j,--jobs", a.jobs, "threads for a sweep (default: one per core)")
      ->type_name("N");
  app->add_flag("--vertical", a.vertical,
                "the vertical diagram of antenna 1 (F8): every second degree");
  app->add_flag("--physical", a.physical,
                "feeds each antenna half the power and adds the field amplitudes\n"
                "(square roots of half the power-scale values) as phasors with the\n"
                "program's phase; the program itself adds the power-scale values as if\n"
                "they were amplitudes");
  app->add_option("--out", a.out, "the result as F6 saves it, byte for byte")
      ->type_name("FILE.ANT");
  app->add_option("--desc", a.desc, "the description line of --out")->type_name("TEXT");
  app->add_option("--csv", a.csv,
                  "one row per degree: index, reported azimuth (360 - index), field\n"
                  "value, level in dB with the split")
      ->type_name("FILE");
  app->add_option("--svg", a.svg,
                  "a polar diagram for reports: the frame's dB rings and labels, the\n"
                  "curve, the maximum and the null marked, the parameters in a caption")
      ->type_name("FILE");
  app->add_option("--png", a.png, "the program's own screen after the same keys")
      ->type_name("FILE");
  return app;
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

// --spacing and --phase: one value typed at F1, or a sweep.
void SpacingOrPhase(const std::string& option, const std::string& text, std::string& typed,
                    std::optional<SweepRange>& sweep) {
  if (IsSweep(text)) {
    sweep = ParseSweep(option, text);
  } else {
    typed = NumberArgument(option, text);
  }
}

}  // namespace

std::optional<int> ParseCalcArguments(const std::vector<std::string>& args, CalcOptions& options,
                                      std::ostream& out) {
  CalcArguments a;
  const std::unique_ptr<CLI::App> app = DeclareOptions(a);
  if (const std::optional<int> done = ParseToolArguments(*app, args, out)) return done;
  const auto given = [&app](const char* name) { return app->count(name) > 0; };
  if (given("--az1")) options.inputs.az1 = AntennaArgument("--az1", a.az1);
  if (given("--tilt")) options.inputs.tilt = AntennaArgument("--tilt", a.tilt);
  if (given("--az2")) options.inputs.az2 = AntennaArgument("--az2", a.az2);
  if (given("--spacing")) {
    SpacingOrPhase("--spacing", a.spacing, options.inputs.spacing, options.spacing_sweep);
  }
  if (given("--phase"))
    SpacingOrPhase("--phase", a.phase, options.inputs.phase, options.phase_sweep);
  if (given("--freq")) {
    options.inputs.freq = NumberArgument("--freq", a.freq);
    if (ParseNumber(options.inputs.freq) == 0) {
      throw BadCall("--freq must not be 0: a frequency of 0 has no wavelength");
    }
  }
  if (given("--split")) {
    if (a.split.size() != 1 || a.split[0] < '1' || a.split[0] > '4') {
      throw BadCall("--split is 1, 2, 3 or 4, not: " + a.split);
    }
    options.inputs.split = a.split[0] - '0';
  }
  if (given("--jobs")) {
    unsigned threads = 0;
    const char* end = a.jobs.data() + a.jobs.size();
    const auto [stop, ec] = std::from_chars(a.jobs.data(), end, threads);
    if (ec != std::errc() || stop != end || threads == 0 || threads > 1024) {
      throw BadCall("-j is a number of threads from 1 to 1024, not: " + a.jobs);
    }
    options.threads = threads;
  }
  options.vertical = a.vertical;
  options.physical = a.physical;
  options.out = a.out;
  options.inputs.description = a.desc;
  options.csv = a.csv;
  options.svg = a.svg;
  options.png = a.png;

  if (a.files.size() != 2) throw BadCall("needs two antenna files");
  options.inputs.ant1_path = a.files[0];
  options.inputs.ant2_path = a.files[1];
  const bool sweep = options.spacing_sweep || options.phase_sweep;
  if (given("--desc") && options.out.empty()) throw BadCall("--desc goes with --out");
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
  int to_standard_output = 0;
  for (const std::string* path : {&options.out, &options.csv, &options.svg, &options.png}) {
    if (cli::IsStandardStream(*path)) ++to_standard_output;
  }
  if (to_standard_output > 1) {
    throw BadCall("only one of --out, --csv, --svg and --png can go to standard output (\"-\")");
  }
  return std::nullopt;
}

}  // namespace lobemap::tools
