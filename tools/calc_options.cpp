#include "tools/calc_options.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>

#include "engine/call_checks.h"
#include "engine/design_search.h"
#include "engine/sweep.h"
#include "files/standard_stream.h"
#include "frontend/cli/command_line.h"
#include "model/number_format.h"
#include "model/text_functions.h"
#include "tools/run_tool.h"

namespace lobemap::tools {

using namespace lobemap::engine;
namespace {

const cli::HelpText kHelp = {
    "Usage: lobemap-calc ANT1 ANT2 [--az1 DEG] [--tilt DEG] [--az2 DEG] [--spacing DEG]\n"
    "                   [--phase DEG] [--freq MHZ] [--split 1..4] [--vertical] [--physical]\n"
    "                   [--out FILE.ANT [--desc TEXT]] [--csv FILE] [--svg FILE] [--png FILE]\n"
    "       lobemap-calc ANT1 ANT2 --find GOAL... [--phase LOW:HIGH] [--spacing LOW:HIGH]\n"
    "                   [--split LOW:HIGH] [--az2 LOW:HIGH] [--top N] [other values held]\n"
    "       lobemap-calc --array SITE.toml --find GOAL... [--top N]",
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
    "The design search (--find) looks for the settings that best meet its goals, bearings as the\n"
    "report gives them (360 - index). It always varies the phase (0:360, or --phase LOW:HIGH; a\n"
    "plain --phase DEG holds it), and the spacing, the split and antenna 2's azimuth where\n"
    "--spacing, --split and --az2 give LOW:HIGH; other values are held as given. A grid over the\n"
    "ranges, then the best points of it refined down to 0.01 degree (0.1 for the azimuth). It\n"
    "prints the best settings (--top N, 5) ranked, each as the options that give it, with its\n"
    "report and how far each goal is met, then how many settings it evaluated and how long it\n"
    "took; progress on standard error when that is a terminal and the search runs longer than a\n"
    "second.\n"
    "\n"
    "\"-\" as FILE is standard output (one of them at a time); the report is then left out.\n"
    "Antenna files are read as the program reads them, whatever their names and folders. ANT1 and\n"
    "ANT2 may also be patterns (.msi, .pln): they are converted in memory as lobemap-convert\n"
    "converts them, with its warnings.\n"
    "\n"
    "Units: a file's unit is its GAIN's (.msi, .pln) or the note a conversion writes into an\n"
    "antenna file. When the two differ, antenna 2 is converted to antenna 1's unit (a warning\n"
    "names both); --dbi or --dbd choose the unit of both. A line after the report names the\n"
    "unit; two files that state none keep the classic arithmetic, in plain dB.\n"
    "\n"
    "Exit status: 0 done, 1 a file that cannot be read or written or a program error (the\n"
    "message names the files and the error), 2 bad arguments or a file that is not an antenna\n"
    "file (the message names the line).\n"};

// Every option, declared once; their values are read in the order given (below).
std::unique_ptr<CLI::App> DeclareOptions(std::vector<std::string>& files) {
  auto app = cli::MakeApp("lobemap-calc", kHelp);
  const auto value = [&app](const char* name, const char* type, const std::string& help) {
    app->add_option(name, help)
        ->type_name(type)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  };
  const auto flag = [&app](const char* name, const std::string& help) {
    app->add_flag(name, help);
  };
  app->add_option("ANTENNAS", files, "the two antenna files, ANT1 and ANT2")->type_name("");
  value("--az1", "DEG", "azimuth of antenna 1 (F4), counter-clockwise as the classic screen");
  value("--tilt", "DEG", "down-tilt of antenna 1 (F4), positive down");
  value("--az2", "DEG", "azimuth of antenna 2 (F4), counter-clockwise; with --find also a range");
  value("--spacing", "DEG", "spacing in electrical degrees (F1), a sweep, or a range");
  value("--phase", "DEG", "feed phase of antenna 2 (F1), a sweep, or a range");
  value("--freq", "MHZ", "frequency (F1)");
  value("--split", "1..4", "power split (F7): 1 = 0 dB, 2, 3, 4; with --find also a range");
  flag("--vertical",
       "the vertical diagram of antenna 1 (F8): every second degree; its angles\n"
       "are elevations from the axis, positive up (the report's AZ lines show\n"
       "them as the classic screen does, 360 - elevation)");
  flag("--dbi", "both antennas' levels in dBi (a file stating dBd converted, +2.15 dB)");
  flag("--dbd", "both antennas' levels in dBd (a file stating dBi converted, -2.15 dB)");
  flag("--physical",
       "feeds each antenna half the power and adds the field amplitudes\n"
       "(square roots of half the power-scale values) as phasors with the\n"
       "program's phase; the program itself adds the power-scale values as if\n"
       "they were amplitudes");
  value("--out", "FILE.ANT", "the result as F6 saves it, byte for byte");
  value("--desc", "TEXT", "the description line of --out, the title of --svg");
  value("--csv", "FILE",
        "one row per degree: index, reported azimuth (360 - index) or with\n"
        "--vertical the elevation (positive up), field value, level with the\n"
        "split in the column level_dBi, level_dBd or level_dB (no unit stated);\n"
        "empty where there is no level");
  value("--svg", "FILE",
        "a plot for reports: north up, bearings clockwise (bearing = 360 -\n"
        "azimuth), rings labelled in dB, the maximum, the null, the 3 dB beam\n"
        "width and the front-to-back marked, and a title block (--desc its\n"
        "title)");
  flag("--classic-orientation",
       "--svg: 0 to the right, azimuths counter-clockwise, as the program's\n"
       "screen");
  value("--scale", "db|relative-field",
        "--svg: rings in dB (default) or the relative field E/Emax, 0 to 1");
  value("--range", "DB", "--svg: dB from the outer ring to the innermost (default 40)");
  value("--ring-step", "DB", "--svg: dB between rings (default 10, 5 for a small ripple)");
  value("--vertical-plot", "polar|rectangular",
        "--svg with --vertical: polar (default) or level against elevation");
  value("--png", "FILE", "the program's own screen after the same keys");
  value("-j,--jobs", "N", "threads for a sweep or a search (default: one per core)");
  flag("--find", "search the settings that best meet the goals");
  value("--null", "BEARING[:WIDTH]", "a goal of --find: a deep null toward a bearing or sector");
  value("--max", "BEARING", "a goal of --find: the main lobe on a bearing");
  value("--floor", "BEARING:WIDTH:DB", "a goal of --find: at least DB across a sector");
  value("--ratio", "A:B:DB", "a goal of --find: a ratio between two bearings");
  value("--top", "N", "how many settings --find prints (1 to 100, default 5)");
  value("--array", "SITE.toml",
        "the search on lobemap-array's engine, as lobemap-array SITE.toml --find\n"
        "(which also takes masks, vertical goals and limits): over the values the\n"
        "site leaves free (free.phase, free.power_db, free.power, free.east,\n"
        "free.north, free.up, free.bearing, free.mechanical_tilt = [LOW, HIGH] in\n"
        "an [[antenna]] table), on the horizontal diagram at the horizon, bearings\n"
        "clockwise from north; each result as --set options of lobemap-array with\n"
        "its figures");
  return app;
}

// A number as the keyboard takes it: the whole text one number.
std::string NumberArgument(const std::string& option, const std::string& value) {
  if (Trim(value).empty() || !IsWholeNumber(value)) {
    throw BadCall(option + " needs a number, not: " + value);
  }
  return Trim(value);
}

// A number for a prompt of F4 or F1, refused beyond the single range: F4 asks again for such a
// number (no list of keys could answer that), and F1 stops with overflow (error 6) at it.
std::string SingleArgument(const std::string& option, const std::string& value) {
  const std::string typed = NumberArgument(option, value);
  const std::optional<double> number = ReadDouble(typed);
  if (!number) throw BadCall(option + " is beyond the single range: " + value);
  CheckSingle(option, *number, value);
  return typed;
}

// A whole number from 1 to `most`, or the message.
std::optional<unsigned> Count(const std::string& text, unsigned most) {
  unsigned n = 0;
  const char* end = text.data() + text.size();
  const auto [stop, ec] = std::from_chars(text.data(), end, n);
  if (ec != std::errc() || stop != end || n == 0 || n > most) return std::nullopt;
  return n;
}

// One option of --svg's plot with its value, as given.
void ApplyPlotOption(PlotStyle& plot, const std::string& arg, const std::string& text) {
  if (arg == "--scale") {
    if (text != "db" && text != "relative-field") {
      throw BadCall("--scale is db or relative-field, not: " + text);
    }
    plot.scale = text == "db" ? PlotScale::kDb : PlotScale::kRelativeField;
  } else if (arg == "--vertical-plot") {
    if (text != "polar" && text != "rectangular") {
      throw BadCall("--vertical-plot is polar or rectangular, not: " + text);
    }
    plot.rectangular_vertical = text == "rectangular";
  } else if (arg == "--range" || arg == "--ring-step") {
    const bool range = arg == "--range";
    const std::optional<double> db = ReadDouble(NumberArgument(arg, text));
    if (!db || !(*db >= (range ? 1 : 0.5)) || !(*db <= 200)) {
      throw BadCall(arg + (range ? " is 1 to 200 dB, not: " : " is 0.5 to 200 dB, not: ") + text);
    }
    (range ? plot.range_db : plot.ring_step_db) = *db;
  }
}

// The plot's options go with --svg, the ring step within the range.
void CheckPlotOptions(const CalcOptions& options, const std::function<bool(const char*)>& given) {
  for (const char* name :
       {"--classic-orientation", "--scale", "--range", "--ring-step", "--vertical-plot"}) {
    if (given(name) && options.svg.empty()) throw BadCall(std::string(name) + " goes with --svg");
  }
  if (options.plot.ring_step_db > options.plot.range_db) {
    throw BadCall("--ring-step is more than --range");
  }
}

// One option with its value, as given: the checks and meanings of each.
void Apply(CalcOptions& options, const std::string& arg, const std::string& text) {
  FindOptions& find = options.find;
  if (find.on && (arg == "--phase" || arg == "--spacing" || arg == "--split" || arg == "--az2") &&
      IsSweep(text)) {
    // A search range.
    const SearchRange range = ParseSearchRange(arg, text);
    if (arg == "--phase") find.phase = range;
    if (arg == "--spacing") find.spacing = range;
    if (arg == "--az2") find.azimuth2 = range;
    if (arg == "--split") {
      CheckSplitRange(arg, range, text);
      find.split = range;
    }
  } else if (arg == "--null" || arg == "--max" || arg == "--floor" || arg == "--ratio") {
    if (!find.on) throw BadCall(arg + " is a goal of --find");
    find.goals.push_back(ParseGoal(arg, text));
  } else if (arg == "--array") {
    find.array_site = text;
  } else if (arg == "--top") {
    const unsigned top = Count(text, static_cast<unsigned>(kMostReported)).value_or(0);
    CheckTop(arg, static_cast<long>(top), text);
    find.top = top;
  } else if (arg == "--az1") {
    options.inputs.az1 = SingleArgument(arg, text);
  } else if (arg == "--tilt") {
    options.inputs.tilt = SingleArgument(arg, text);
  } else if (arg == "--az2") {
    options.inputs.az2 = SingleArgument(arg, text);
  } else if (arg == "--spacing" || arg == "--phase") {
    std::string& typed = arg == "--spacing" ? options.inputs.spacing : options.inputs.phase;
    std::optional<SweepRange>& sweep =
        arg == "--spacing" ? options.spacing_sweep : options.phase_sweep;
    if (IsSweep(text)) {
      sweep = ParseSweep(arg, text);
      typed.clear();
    } else {
      typed = SingleArgument(arg, text);
      sweep.reset();
    }
  } else if (arg == "--freq") {
    options.inputs.freq = SingleArgument(arg, text);
    CheckFrequency(arg, ParseNumber(options.inputs.freq), options.inputs.freq);
  } else if (arg == "--split") {
    if (text.size() != 1) CheckSplit(arg, 0, text);
    CheckSplit(arg, text[0] - '0', text);
    options.inputs.split = text[0] - '0';
  } else if (arg == "--jobs") {
    const std::optional<unsigned> threads = Count(text, static_cast<unsigned>(kMostThreads));
    options.threads = ThreadCount("-j", threads ? static_cast<long>(*threads) : -1, text);
  } else if (arg == "--out") {
    options.out = text;
  } else if (arg == "--desc") {
    options.inputs.description = text;
  } else if (arg == "--csv") {
    options.csv = text;
  } else if (arg == "--svg") {
    options.svg = text;
  } else if (arg == "--png") {
    options.png = text;
  } else {
    ApplyPlotOption(options.plot, arg, text);
  }
}

}  // namespace

std::optional<int> ParseCalcArguments(const std::vector<std::string>& args, CalcOptions& options,
                                      std::ostream& out) {
  std::vector<std::string> files;
  const std::unique_ptr<CLI::App> app = DeclareOptions(files);
  if (const std::optional<int> done = ParseToolArguments(*app, args, out)) return done;
  const auto given = [&app](const char* name) { return app->count(name) > 0; };
  options.find.on = given("--find");
  options.vertical = given("--vertical");
  options.physical = given("--physical");
  if (given("--dbi") && given("--dbd")) throw BadCall("--dbi and --dbd: give one");
  if (given("--dbi")) options.unit = GainUnit::kDbi;
  if (given("--dbd")) options.unit = GainUnit::kDbd;
  options.plot.classic_orientation = given("--classic-orientation");
  // The values in the order given, as the last of an option given twice wins.
  std::map<const CLI::Option*, std::size_t> taken;
  for (const CLI::Option* opt : app->parse_order()) {
    if (opt->get_positional() || opt->get_type_size() == 0) continue;
    const std::size_t n = taken[opt]++;
    if (n < opt->results().size()) Apply(options, opt->get_name(), opt->results()[n]);
  }
  if (!options.find.array_site.empty()) {
    if (!options.find.on) throw BadCall("--array goes with --find");
    if (!files.empty()) throw BadCall("--array takes its antennas from the site, not from files");
  } else {
    if (files.size() != 2) throw BadCall("needs two antenna files");
    options.inputs.ant1_path = files[0];
    options.inputs.ant2_path = files[1];
  }

  const bool sweep = options.spacing_sweep || options.phase_sweep;
  if (given("--desc") && options.out.empty() && options.svg.empty()) {
    throw BadCall("--desc goes with --out or --svg");
  }
  CheckPlotOptions(options, given);
  if (options.vertical && options.physical) {
    throw BadCall("--physical is a model of the array; the vertical diagram is antenna 1 alone");
  }
  if (options.physical && !options.png.empty()) {
    throw BadCall("--png shows the program's own screen, which has no physical model");
  }
  if (options.find.on) {
    if (options.find.goals.empty()) {
      throw BadCall("--find needs a goal: --null, --max, --floor or --ratio");
    }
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
  int to_standard_output = 0;
  for (const std::string* path : {&options.out, &options.csv, &options.svg, &options.png}) {
    if (IsStandardStream(*path)) ++to_standard_output;
  }
  if (to_standard_output > 1) {
    throw BadCall("only one of --out, --csv, --svg and --png can go to standard output (\"-\")");
  }
  return std::nullopt;
}

}  // namespace lobemap::tools
