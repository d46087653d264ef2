/*
 * Turns the argument list of lobemap-calc into a CalcOptions, or refuses it by throwing BadCall. A
 * table of option rows pairs each option's names and help with a small function that checks one
 * value and stores it. Those functions run while the options are still filling up, so they may
 * rely on the flags, which are stored first, but not on other values. Rules that involve several
 * options are therefore checked afterwards, on the filled CalcOptions: first the antenna files,
 * then the options that shape an output, then the kind of run, and last the use of standard
 * output.
 */
#include "tools/calc_options.h"

#include <charconv>
#include <memory>

#include "engine/call_checks.h"
#include "engine/design_search.h"
#include "engine/sweep.h"
#include "files/standard_stream.h"
#include "frontend/cli/command_line.h"
#include "frontend/cli/option_table.h"
#include "model/checked_math.h"
#include "model/number_format.h"
#include "model/text_functions.h"
#include "tools/run_tool.h"

namespace lobemap::tools {

using namespace lobemap::engine;
namespace {

// Three texts: the usage lines, the summary and the details. They repeat facts that the code below
// holds separately, such as the split's 1 to 4, the goal names and which values take a range, so a
// change to an option's rules has to be made here as well.
const cli::HelpText kHelp = {
    "Usage: lobemap-calc ANT1 ANT2 [--az1 DEG] [--tilt DEG] [--az2 DEG] [--spacing DEG]\n"
    "                   [--phase DEG] [--freq MHZ] [--split 1..4] [--vertical] [--physical]\n"
    "                   [--out FILE.ANT [--desc LINE]] [--csv FILE] [--svg FILE] [--png FILE]\n"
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
    "The design search (--find) looks for the settings that best meet its goals (--null-az,\n"
    "--max-az, --floor-az, --ratio-az), in azimuths as the report gives them: counter-clockwise,\n"
    "360 - the compass bearing. With --array its goals are lobemap-array's (--null, --max, "
    "--floor,\n"
    "--ratio), in compass bearings. It always varies the phase (0:360, or --phase LOW:HIGH; a "
    "plain\n"
    "--phase DEG holds it), and the spacing, the split and antenna 2's azimuth where --spacing,\n"
    "--split and --az2 give LOW:HIGH; other values are held as given. A grid over the ranges, "
    "then\n"
    "the best points of it refined down to 0.01 degree (0.1 for the azimuth). It prints the best\n"
    "settings (--top N, 5) ranked, each as the options that give it, with its report and how far\n"
    "each goal is met, then how many settings it evaluated and how long it took; progress on\n"
    "standard error when that is a terminal and the search runs longer than a second.\n"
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

// A number as the keyboard takes it: the whole text one number.
std::string NumberArgument(const std::string& option, const std::string& value) {
  // Blank text is refused here along with text that is not wholly a number. The message quotes the
  // value as given, while the caller gets it without surrounding blanks, and that trimmed text is
  // what ends up in TypedNumber::typed.
  if (Trim(value).empty() || !IsWholeNumber(value)) {
    throw BadCall(option + " needs a number, not: " + value);
  }
  return Trim(value);
}

// A number for a prompt of F4 or F1, read once, as the keyboard reads it, into the single the
// program stores; refused beyond the single range: F4 asks again for such a number (no list of
// keys could answer that), and F1 stops with overflow (error 6) at it. `exact`, where given,
// takes the number before it is stored into a single.
TypedNumber SingleArgument(const std::string& option, const std::string& value,
                           double* exact = nullptr) {
  // The typed text is kept beside the value because both are needed later: the value for
  // computing, the text wherever the number must appear as it was entered. The value stays 0 until
  // the checks below have passed.
  TypedNumber number{NumberArgument(option, value), 0};
  // ReadDouble is ParseNumber without its overflow error, which is turned into the message.
  const std::optional<double> read = ReadDouble(number.typed);
  if (!read) throw BadCall(option + " is beyond the single range: " + value);
  // The range is checked on the double, before it is narrowed. 1E39, for example, fits a double
  // but not a single, whose largest value is about 3.4E38, so a check after the conversion would
  // come too late.
  CheckSingle(option, *read, value);
  number.value = ToSingle(*read);
  // Written last, so a refused number leaves the caller's variable as it was.
  if (exact != nullptr) *exact = *read;
  return number;
}

// A whole number from 1 to `most`, or the message.
std::optional<unsigned> Count(const std::string& text, unsigned most) {
  // from_chars into an unsigned skips no blanks and accepts no sign, so " 5", "+5" and "-5" all
  // fail, as does empty text.
  unsigned n = 0;
  const char* end = text.data() + text.size();
  const auto [stop, ec] = std::from_chars(text.data(), end, n);
  // Besides a failed or overflowing read, this refuses trailing characters: for "12x" the read
  // succeeds with 12 but stops before the end. Since 0 is refused too, callers can use 0 or a
  // negative number to mean that there was no valid count.
  if (ec != std::errc() || stop != end || n == 0 || n > most) return std::nullopt;
  return n;
}

// --phase, --spacing, --split and --az2 with --find take LOW:HIGH, a range to search. False
// for any other value, which is the option's own.
bool ApplySearchRange(FindOptions& find, const std::string& arg, const std::string& text) {
  // Relies on find.on being final by now, which holds because flags are applied before values;
  // --phase 0:90 --find and --find --phase 0:90 therefore mean the same. With --find, any text
  // that IsSweep recognises goes to the range parser, so it never becomes a sweep.
  if (!find.on || !IsSweep(text)) return false;
  const SearchRange range = ParseSearchRange(arg, text);
  if (arg == "--phase") find.phase = range;
  if (arg == "--spacing") find.spacing = range;
  if (arg == "--az2") find.azimuth2 = range;
  if (arg == "--split") {
    // The split is a choice of whole settings rather than a continuous angle, so its range has a
    // check of its own. It comes before the store, so a refused range does not reach find.split.
    CheckSplitRange(arg, range, text);
    find.split = range;
  }
  return true;
}

// A setting of F1 that also takes FIRST:LAST:STEP, a sweep; the later of the two wins.
void ApplySweepable(TypedNumber& typed, std::optional<SweepRange>& sweep, const std::string& arg,
                    const std::string& text) {
  // A setting is held either as one number or as a sweep, and each branch clears the other form.
  // --phase 30 --phase 0:90:10 leaves just the sweep, and the reverse order leaves just 30.
  // Without the clearing, both would be set and the later option would not win.
  if (IsSweep(text)) {
    sweep = ParseSweep(arg, text);
    typed = {};
  } else {
    typed = SingleArgument(arg, text);
    sweep.reset();
  }
}

// A goal of --find.
void ApplyGoal(CalcOptions& o, const std::string& arg, const std::string& text) {
  // The flag is already stored, so a goal may stand before --find on the command line.
  if (!o.find.on) throw BadCall(arg + " is a goal of --find");
  // Goals are appended, unlike the other values, which overwrite. Giving --null-az twice asks for
  // two nulls, in the order given. The option's name goes along because this one function serves
  // all the goal options and ParseGoal has to tell them apart.
  o.find.goals.push_back(ParseGoal(arg, text));
}

// The dB of the plot's rings: --range 1 to 200, --ring-step 0.5 to 200.
double PlotDb(const std::string& arg, const std::string& text, double least, const char* span) {
  const std::optional<double> db = ReadDouble(NumberArgument(arg, text));
  // Both limits are included. The comparisons are written negated so that a value that is not a
  // number would also be refused. The span argument is the middle of the message: --range 0.5
  // gives "--range is 1 to 200 dB, not: 0.5".
  if (!db || !(*db >= least) || !(*db <= 200)) throw BadCall(arg + span + text);
  return *db;
}

// An option's value read into the options, with the checks of the value.
using ApplyFunction = cli::ApplyOption<CalcOptions>;

// One option of lobemap-calc: its names, its value's name in --help (none for a flag), its help,
// and where its value goes, with the checks of the value.
struct OptionRow {
  // Short and long forms stand in one string, separated by a comma, as in "-j,--jobs". For plot
  // options the string is also quoted whole in an error message, so those rows read best with a
  // single name.
  const char* names;
  const char* value;  // nullptr for a flag
  const char* help;
  ApplyFunction apply;
  // Defaults to false, so just the rows that need it name it. CheckOutputOptions walks the table
  // for this mark, which means a new plot option is covered by setting it, with no further code.
  bool plot = false;  // an option of --svg's plot: it goes with --svg
};

// Every option, in the order --help lists them. The flags are read first (a value of --phase
// is a search range only with --find), then the values in the order given, so that the last of
// an option given twice wins.
const OptionRow kOptions[] = {
    {"--az1", "DEG", "azimuth of antenna 1 (F4), counter-clockwise as the classic screen",
     [](CalcOptions& o, const std::string& arg, const std::string& text) {
       o.inputs.az1 = SingleArgument(arg, text);
     }},
    {"--tilt", "DEG", "down-tilt of antenna 1 (F4), positive down",
     [](CalcOptions& o, const std::string& arg, const std::string& text) {
       o.inputs.tilt = SingleArgument(arg, text);
     }},
    {"--az2", "DEG", "azimuth of antenna 2 (F4), counter-clockwise; with --find also a range",
     [](CalcOptions& o, const std::string& arg, const std::string& text) {
       // The azimuth has a search range but no sweep. Without --find, a text with a range in it
       // falls through to SingleArgument, which takes one number and nothing else.
       if (!ApplySearchRange(o.find, arg, text)) o.inputs.az2 = SingleArgument(arg, text);
     }},
    {"--spacing", "DEG", "spacing in electrical degrees (F1), a sweep, or a range",
     [](CalcOptions& o, const std::string& arg, const std::string& text) {
       // With --find, a plain number still takes the second path and is stored in the inputs,
       // where it is the value held during the search. Without --find, the second path also takes
       // sweeps.
       if (!ApplySearchRange(o.find, arg, text)) {
         ApplySweepable(o.inputs.spacing, o.spacing_sweep, arg, text);
       }
     }},
    {"--phase", "DEG", "feed phase of antenna 2 (F1), a sweep, or a range",
     [](CalcOptions& o, const std::string& arg, const std::string& text) {
       if (!ApplySearchRange(o.find, arg, text)) {
         ApplySweepable(o.inputs.phase, o.phase_sweep, arg, text);
       }
     }},
    {"--freq", "MHZ", "frequency (F1)",
     [](CalcOptions& o, const std::string& arg, const std::string& text) {
       double exact = 0;
       // The frequency is checked on the double as typed, not on the stored single. Rounding to a
       // single could move a number lying just outside a limit onto the limit, and it would then
       // pass.
       o.inputs.freq = SingleArgument(arg, text, &exact);
       CheckFrequency(arg, exact, o.inputs.freq.typed);
     }},
    {"--split", "1..4", "power split (F7): 1 = 0 dB, 2, 3, 4; with --find also a range",
     [](CalcOptions& o, const std::string& arg, const std::string& text) {
       if (ApplySearchRange(o.find, arg, text)) return;
       // A text that is not exactly one character is handed over as 0, which is outside 1 to 4, so
       // that CheckSplit words the refusal for it as well. This must come before the next line,
       // which reads text[0] as the whole value.
       if (text.size() != 1) CheckSplit(arg, 0, text);
       // The character code less that of '0' gives the digit: "3" gives 3. Other characters land
       // outside 1 to 4, such as "a", which gives 97 - 48 = 49, so one range check covers digits
       // and non-digits alike.
       CheckSplit(arg, text[0] - '0', text);
       o.inputs.split = text[0] - '0';
     }},
    {"--vertical", nullptr,
     "the vertical diagram of antenna 1 (F8): every second degree; its angles\n"
     "are elevations from the axis, positive up (the report's AZ lines show\n"
     "them as the classic screen does, 360 - elevation)",
     [](CalcOptions& o, const std::string&, const std::string&) { o.vertical = true; }},
    {"--dbi", nullptr, "both antennas' levels in dBi (a file stating dBd converted, +2.15 dB)",
     [](CalcOptions& o, const std::string&, const std::string&) {
       // --dbi and --dbd share o.unit, so whichever is read second finds it set. Unlike repeated
       // values, the later one does not win: the two contradict each other and the run is refused.
       if (o.unit) throw BadCall("--dbi and --dbd: give one");
       o.unit = GainUnit::kDbi;
     }},
    {"--dbd", nullptr, "both antennas' levels in dBd (a file stating dBi converted, -2.15 dB)",
     [](CalcOptions& o, const std::string&, const std::string&) {
       if (o.unit) throw BadCall("--dbi and --dbd: give one");
       o.unit = GainUnit::kDbd;
     }},
    {"--physical", nullptr,
     "feeds each antenna half the power and adds the field amplitudes\n"
     "(square roots of half the power-scale values) as phasors with the\n"
     "program's phase; the program itself adds the power-scale values as if\n"
     "they were amplitudes",
     [](CalcOptions& o, const std::string&, const std::string&) { o.physical = true; }},
    {"--out", "FILE.ANT", "the result as F6 saves it, byte for byte",
     [](CalcOptions& o, const std::string&, const std::string& text) { o.out = text; }},
    {"--desc", "LINE", "the description line of --out, the title of --svg",
     [](CalcOptions& o, const std::string&, const std::string& text) {
       // Kept with the inputs, not with an output, because both --out and --svg use it. Whether
       // either was given can be judged only after all the options are read, in
       // CheckOutputOptions.
       o.inputs.description = text;
     }},
    {"--csv", "FILE",
     "one row per degree: index, reported azimuth (360 - index) or with\n"
     "--vertical the elevation (positive up), field value, level with the\n"
     "split in the column level_dBi, level_dBd or level_dB (no unit stated);\n"
     "empty where there is no level",
     [](CalcOptions& o, const std::string&, const std::string& text) { o.csv = text; }},
    {"--svg", "FILE",
     "a plot for reports: north up, bearings clockwise (bearing = 360 -\n"
     "azimuth), rings labelled in dB, the maximum, the null, the 3 dB beam\n"
     "width and the front-to-back marked, and a title block (--desc its\n"
     "title)",
     [](CalcOptions& o, const std::string&, const std::string& text) { o.svg = text; }},
    {"--classic-orientation", nullptr,
     "--svg: 0 to the right, azimuths counter-clockwise, as the program's\n"
     "screen",
     [](CalcOptions& o, const std::string&, const std::string&) {
       o.plot.classic_orientation = true;
     },
     true},
    {"--scale", "db|relative-field",
     "--svg: rings in dB (default) or the relative field E/Emax, 0 to 1",
     [](CalcOptions& o, const std::string&, const std::string& text) {
       // The two words must match exactly, in lower case. Once this check has passed, the line
       // that stores the scale can treat anything other than "db" as the relative field.
       if (text != "db" && text != "relative-field") {
         throw BadCall("--scale is db or relative-field, not: " + text);
       }
       o.plot.scale = text == "db" ? PlotScale::kDb : PlotScale::kRelativeField;
     },
     true},
    {"--range", "DB", "--svg: dB from the outer ring to the innermost (default 40)",
     [](CalcOptions& o, const std::string& arg, const std::string& text) {
       o.plot.range_db = PlotDb(arg, text, 1, " is 1 to 200 dB, not: ");
     },
     true},
    {"--ring-step", "DB", "--svg: dB between rings (default 10, 5 for a small ripple)",
     [](CalcOptions& o, const std::string& arg, const std::string& text) {
       o.plot.ring_step_db = PlotDb(arg, text, 0.5, " is 0.5 to 200 dB, not: ");
     },
     true},
    {"--vertical-plot", "polar|rectangular",
     "--svg with --vertical: polar (default) or level against elevation",
     [](CalcOptions& o, const std::string&, const std::string& text) {
       if (text != "polar" && text != "rectangular") {
         throw BadCall("--vertical-plot is polar or rectangular, not: " + text);
       }
       o.plot.rectangular_vertical = text == "rectangular";
     },
     true},
    {"--png", "FILE", "the program's own screen after the same keys",
     [](CalcOptions& o, const std::string&, const std::string& text) { o.png = text; }},
    {"-j,--jobs", "N", "threads for a sweep or a search (default: one per core)",
     [](CalcOptions& o, const std::string&, const std::string& text) {
       const std::optional<unsigned> threads = Count(text, static_cast<unsigned>(kMostThreads));
       // Count has no value for 0, for text that is not a count and for more than kMostThreads.
       // All of these become -1, and the original text goes along so that the refusal can quote
       // what was given.
       o.threads = ThreadCount("-j", threads ? static_cast<long>(*threads) : -1, text);
     }},
    {"--find", nullptr, "search the settings that best meet the goals",
     [](CalcOptions& o, const std::string&, const std::string&) { o.find.on = true; }},
    {"--null-az", "AZ[:WIDTH]",
     "a goal of --find: a deep null toward an azimuth (counter-clockwise, as\n"
     "the report's AZ) or across a sector of WIDTH degrees centred on it",
     ApplyGoal},
    {"--max-az", "AZ", "a goal of --find: the main lobe on an azimuth", ApplyGoal},
    {"--floor-az", "AZ:WIDTH:DB", "a goal of --find: at least DB across a sector", ApplyGoal},
    {"--ratio-az", "A:B:DB", "a goal of --find: the level at azimuth A at least DB over B",
     ApplyGoal},
    {"--null", "BEARING[:WIDTH]",
     "a goal of --find --array: a deep null toward a compass bearing (clockwise\n"
     "from north) or sector",
     ApplyGoal},
    {"--max", "BEARING", "a goal of --find --array: the main lobe on a bearing", ApplyGoal},
    {"--floor", "BEARING:WIDTH:DB", "a goal of --find --array: at least DB across a sector",
     ApplyGoal},
    {"--ratio", "A:B:DB", "a goal of --find --array: the level at bearing A at least DB over B",
     ApplyGoal},
    {"--top", "N", "how many settings --find prints (1 to 100, default 5)",
     [](CalcOptions& o, const std::string& arg, const std::string& text) {
       // 0 can stand for a refused text because Count never returns it as a valid number. CheckTop
       // then sees the 0 together with the text, before anything is stored in find.top.
       const unsigned top = Count(text, static_cast<unsigned>(kMostReported)).value_or(0);
       CheckTop(arg, static_cast<long>(top), text);
       o.find.top = top;
     }},
    {"--array", "SITE.toml",
     "the search on lobemap-array's engine, as lobemap-array SITE.toml --find\n"
     "(which also takes masks, vertical goals and limits): over the values the\n"
     "site leaves free (free.phase, free.power_db, free.power, free.east,\n"
     "free.north, free.up, free.bearing, free.mechanical_tilt = [LOW, HIGH] in\n"
     "an [[antenna]] table), on the horizontal diagram at the horizon, bearings\n"
     "clockwise from north; each result as --set options of lobemap-array with\n"
     "its figures",
     [](CalcOptions& o, const std::string&, const std::string& text) { o.find.array_site = text; }},
};

using CalcTable = cli::OptionTable<OptionRow>;

// The antenna files: two, or none with --array (whose site names its antennas).
void TakeAntennaFiles(const std::vector<std::string>& files, CalcOptions& options) {
  // A site path that is not empty is what tells the two kinds of run apart, here and in
  // CheckGoalAngles. The site brings its own antennas, so files given next to it would have no
  // role and are refused instead of being ignored.
  if (!options.find.array_site.empty()) {
    if (!options.find.on) throw BadCall("--array goes with --find");
    if (!files.empty()) throw BadCall("--array takes its antennas from the site, not from files");
  } else {
    // Exactly two are needed, and their order matters: the first is antenna 1, which --az1, --tilt
    // and --vertical refer to, and the second is antenna 2, which --az2 and --phase refer to.
    if (files.size() != 2) throw BadCall("needs two antenna files");
    options.inputs.ant1_path = files[0];
    options.inputs.ant2_path = files[1];
  }
}

// The options that only shape an output refused without that output.
void CheckOutputOptions(const CalcTable& table, const CalcOptions& options) {
  // Asks the table whether the option was given rather than whether the description is empty, so
  // an empty --desc without a matching output is refused too.
  if (table.Given("--desc") && options.out.empty() && options.svg.empty()) {
    throw BadCall("--desc goes with --out or --svg");
  }
  for (const OptionRow& row : kOptions) {
    if (row.plot && table.Given(row) && options.svg.empty()) {
      throw BadCall(std::string(row.names) + " goes with --svg");
    }
  }
  // Compared here and not in the options' own functions, because either one may come first on the
  // command line. Each value alone may be in its limits and the pair still make no sense: --range
  // 20 --ring-step 30 would leave no room for a single step. Equal values are accepted.
  if (options.plot.ring_step_db > options.plot.range_db) {
    throw BadCall("--ring-step is more than --range");
  }
}

// The goals of --find: the pair's in the classic program's azimuths (--null-az and the rest),
// the site's of --array in compass bearings (--null and the rest). The two senses are opposite,
// so a goal in the other one is refused rather than read as the wrong direction.
void CheckGoalAngles(const FindOptions& find) {
  const bool site = !find.array_site.empty();
  // Goals given without --find were already refused in ApplyGoal, so this is the opposite case: a
  // search with nothing to aim for. The message lists the goals of the kind of run asked for.
  if (find.goals.empty()) {
    throw BadCall(site ? "--find --array needs a goal: --null, --max, --floor or --ratio"
                       : "--find needs a goal: --null-az, --max-az, --floor-az or --ratio-az");
  }
  for (const DesignGoal& goal : find.goals) {
    // The goal's text starts with the option's name without its dashes, up to the first space.
    // From "null-az 40" this rebuilds "--null-az" for the message.
    const std::string given = "--" + goal.text.substr(0, goal.text.find(' '));
    std::string why = given;
    if (site && goal.classic_azimuth) {
      why.append(
          " takes the pair's azimuth (counter-clockwise); --find --array's goals take "
          "compass bearings: ");
      // Names the matching option of the other kind by dropping the last three characters, "-az":
      // "--null-az" has 9 characters and the first 6 give "--null". This and the "-az" added below
      // work as long as the two sets of goals differ by exactly that ending.
      why.append(given, 0, given.size() - 3);
      throw BadCall(why);
    }
    if (!site && !goal.classic_azimuth) {
      why.append(
          " takes a compass bearing (clockwise), for --find --array; the pair's goals take "
          "the report's azimuths (counter-clockwise): ");
      why.append(given).append("-az");
      throw BadCall(why);
    }
  }
}

// What a run does (one setting, a sweep or a search, the classic sum or the physical model)
// refused where it cannot give the outputs asked for.
void CheckRunAndOutputs(const CalcOptions& options) {
  // One swept setting is enough to make the run a sweep; with both, it is still one table and the
  // same outputs are refused.
  const bool sweep = options.spacing_sweep || options.phase_sweep;
  if (options.vertical && options.physical) {
    throw BadCall("--physical is a model of the array; the vertical diagram is antenna 1 alone");
  }
  if (options.physical && !options.png.empty()) {
    throw BadCall("--png shows the program's own screen, which has no physical model");
  }
  // A search is checked for its goals first, so a missing or wrong goal is reported before an
  // output that does not fit. --physical is not in the list below, so it can be combined with a
  // search.
  if (options.find.on) {
    CheckGoalAngles(options.find);
    if (sweep || options.vertical || !options.out.empty() || !options.svg.empty() ||
        !options.png.empty() || !options.csv.empty()) {
      throw BadCall(
          "--find prints the settings it found; --vertical, --out, --svg, --png, --csv and "
          "sweeps are for settings given");
    }
  }
  // --csv is missing from this list on purpose, as a sweep can write its rows there. The outputs
  // refused here each show a single diagram, and a sweep has one for each setting.
  if (sweep &&
      (options.vertical || !options.out.empty() || !options.svg.empty() || !options.png.empty())) {
    throw BadCall(
        "a sweep prints a table (or --csv); --vertical, --out, --svg and --png are for "
        "one setting");
  }
}

// At most one output to standard output ("-").
void CheckStandardOutput(const CalcOptions& options) {
  // Two outputs on one stream would run into each other and neither could be read back. --out -
  // --csv - counts 2 and is refused, while --csv - --svg plot.svg counts 1 and passes.
  int to_standard_output = 0;
  for (const std::string* path : {&options.out, &options.csv, &options.svg, &options.png}) {
    if (IsStandardStream(*path)) ++to_standard_output;
  }
  if (to_standard_output > 1) {
    throw BadCall("only one of --out, --csv, --svg and --png can go to standard output (\"-\")");
  }
}

}  // namespace

// Returns no value when the options are complete and the run should go on. A value means that
// parsing already settled the call, and it is the exit status to return; the options are then not
// filled in. Refusals by the checks leave as BadCall, possibly with the options partly filled, so
// they should not be used after one.
std::optional<int> ParseCalcArguments(const std::vector<std::string>& args, CalcOptions& options,
                                      std::ostream& out) {
  // The parser keeps a reference to this vector and fills it during the parse, so it is declared
  // before the app and outlives it.
  std::vector<std::string> files;
  const std::unique_ptr<CLI::App> app = cli::MakeApp("lobemap-calc", kHelp);
  app->add_option("ANTENNAS", files, "the two antenna files, ANT1 and ANT2")->type_name("");
  // The last of a value given twice wins.
  const CalcTable table(*app, kOptions, CLI::MultiOptionPolicy::TakeAll);
  // The antenna argument and the table's options must be registered on the app before this parse,
  // or they would be refused as unknown. An early return skips the checks below, so a call that is
  // settled here needs no antenna files.
  if (const std::optional<int> done = ParseToolArguments(*app, args, out)) return done;
  // Only here do the values reach the options, so the four checks that follow must stay after it.
  // They compare options with one another and would otherwise see the start-up values.
  table.Apply(*app, options);
  TakeAntennaFiles(files, options);
  CheckOutputOptions(table, options);
  CheckRunAndOutputs(options);
  CheckStandardOutput(options);
  return std::nullopt;
}

}  // namespace lobemap::tools
