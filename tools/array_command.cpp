/*
 * Runs the lobemap-array command line: RunArray declares the options with CLI11, parses them into
 * one Options value and hands it to Find or Work. Both load the site through ReadSite, which lays
 * the command line's choices over the file's. Find turns the goal texts into a search request,
 * while Work computes a single ArrayRun and makes the report, CSVs, plots and pattern file from
 * it. Checks attached to an option throw during the parse, checks across options follow it, and
 * those that depend on the site wait until it has been read.
 */
#include "tools/array_command.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "engine/array_report.h"
#include "engine/array_run.h"
#include "engine/array_site_file.h"
#include "engine/call_checks.h"
#include "engine/ordered_work.h"
#include "engine/output_file.h"
#include "engine/site_plot.h"
#include "engine/site_ranges.h"
#include "frontend/cli/command_line.h"
#include "model/array_diagram.h"
#include "model/array_msi.h"
#include "model/ascii_text.h"
#include "model/msi_writer.h"
#include "model/pattern_convert.h"
#include "tools/array_find_command.h"
#include "tools/run_tool.h"

namespace lobemap::tools {

using namespace lobemap::engine;
namespace {

constexpr const char* kName = "lobemap-array";

constexpr const char* kUsage =
    "Usage: lobemap-array SITE.toml [OPTIONS]\n"
    "       lobemap-array SITE.toml --find GOAL... [--top N] [--max-evals N] [--time SECONDS]\n"
    "                     [--seed N] [--json FILE|-] [--progress|--quiet] [-j N]";
constexpr const char* kDescription =
    "The diagrams of a site of 1 to 32 antennas fed from one source, each antenna's pattern at\n"
    "its own resolution.";
// The defaults quoted in this text, such as 5 for --top, are plain words: they have to be changed
// together with the initialisers in Options.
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
  levels           dB over the half-wave dipole (dBd, default) or isotropic (dBi),
                   normalised to the radiated power unless normalise = "none"
  ERP, EIRP        dBW and kW: transmitter power - loss + level in dBd (ERP) or dBi (EIRP)
  CSV cells        empty where a level has no finite value (an exact null)

The search (--find) varies the values the site leaves free (free.phase, free.power_db,
free.power, free.east, free.north, free.up, free.bearing, free.mechanical_tilt = [LOW, HIGH]
in an [[antenna]] table) to meet the goals: on the horizontal diagram at --elevation --null
B[:W], --max B, --floor B:W:DB, --ratio A:B:DB, --mask FILE.csv; on the vertical diagram
through the horizontal maximum --beam-tilt DEG, --upper-sidelobe DB, --null-fill PCT. Each
start (NLopt: a controlled random search, then COBYLA) has its own seed and share of the
budget (default 4000 + 800 evaluations per free value), so the result depends on --seed and
the budget, not on -j; --time stops early with the best found. It prints the best distinct
settings (--top N, 5), each as --set options that give it again, with its figures and how far
each goal is met.

Exit status: 0 done, 1 a file that cannot be read or written, 2 a bad command line, site
file or pattern file.
)";

// What the parse fills in and Find and Work only read. An empty optional means the option was not
// given, so that the site's own value or a later default can stand; an empty file name means that
// output was not asked for.
struct Options {
  std::string site;
  std::vector<std::string> sets;
  double elevation = 0;
  double step = 1;
  std::optional<double> bearing;
  std::optional<CombineMethod> method;
  bool classic_sum = false;
  std::optional<GainUnit> unit;                // --dbi, --dbd: over the site's
  std::optional<VerticalReference> reference;  // --vertical-zenith, --vertical-horizon
  bool table = false;
  std::string csv;
  std::string vertical_csv;
  std::string svg;
  std::string vertical_svg;
  PlotStyle style;
  std::string desc;
  std::string grid;
  double grid_step = 1;
  std::string msi;
  bool find = false;
  std::vector<std::string> nulls, maxima, floors, ratios;
  std::string mask;
  std::optional<double> beam_tilt, upper_sidelobe, null_fill;
  std::size_t top = 5;
  // Stays 0 when --max-evals is not given and goes to the search like that; the budget the help
  // promises, 4000 + 2 * 800 = 5600 for two free values, is not worked out here.
  std::size_t max_evals = 0;
  double seconds = 0;
  std::uint64_t seed = 1;
  std::string seed_text;  // --seed as given
  std::string json;
  bool progress = false;
  bool quiet = false;
  unsigned threads = AllCores();
  std::optional<Normalisation> normalise;
  bool erp = false;
  std::string relative_field;
  double fb_sector = 0;
};

// The grid streamed to its file (or standard output) row by row as the rows are done, the rows
// spread over the threads, so that memory does not grow with the grid.
void WriteGrid(const Options& o, const Array& array, const std::string& unit, std::ostream& out) {
  const GridAxes axes = GridAxesOf(o.grid_step);
  // Left empty when the grid goes to standard output, which makes it the switch that `write` and
  // the final Commit test.
  std::optional<StreamedFile> file;
  if (o.grid != "-") file.emplace(o.grid);
  // Takes no lock and is used for the heading as well as the rows, so it relies on RunInOrder to
  // hand it one text at a time.
  const auto write = [&](const std::string& text) {
    if (file) {
      file->Write(text);
    } else {
      WriteStandardOutput(out, text);
    }
  };
  // Written before the rows are started, so the heading is the first line whatever the number of
  // threads.
  write(GridCsvHeading(axes, unit));
  // One job for each elevation. A job fills the text it is handed and only reads the array and the
  // axes, so the jobs share nothing that they change.
  RunInOrder(
      axes.elevations.size(), o.threads,
      [&](std::size_t row, std::string& text) { text = GridCsvRow(array, axes, row); }, write);
  // Reached only once the heading and the rows have gone through `write`; an exception from a row
  // or a write leaves the function before the commit.
  if (file) file->Commit();
}

// The site with the command line's overrides, its patterns' warnings printed.
SiteFile ReadSite(const Options& o, std::ostream& err) {
  // The vertical reference has to go in with the read, unlike the choices laid over the site
  // further down, because it decides how the angles in the pattern files are taken.
  SiteFile file = ReadSiteFile(o.site, o.sets, o.reference);
  // The pattern's NAME line holds printable ASCII with single blanks: a name it would change is
  // refused before anything is computed or written, not read back as another name.
  if (!o.msi.empty() && !WrittenAsGiven(file.name)) {
    // Thrown ahead of the warnings below. Without --msi the same name passes, since no NAME line
    // will be written from it.
    throw ToolError(kExitBadInput,
                    file.name_at + ": \"" + file.name +
                        "\" cannot be the --msi file's NAME as it is (printable ASCII, one blank "
                        "between words), which would read \"" +
                        AsciiText(file.name) + "\": give the site such a name (--set name=...)");
  }
  // Warnings go to the error stream, so they cannot mix with a CSV sent to standard output.
  for (const std::string& w : file.warnings) err << kName << ": " << w << "\n";
  // A reference into `file`, so the overrides that follow are part of what is returned.
  ArraySite& site = file.site;
  if (o.method) site.method = *o.method;
  // The flag can only switch the classic sum on: a site that already asks for it keeps it when the
  // flag is absent.
  if (o.classic_sum) site.sum = SumConvention::kClassic;
  if (o.unit) site.unit = *o.unit;
  if (o.normalise) site.normalise = *o.normalise;
  // Tests the site after the override above, so a classic sum chosen in the file is held to the
  // same rule as one from --classic-sum.
  if (site.sum == SumConvention::kClassic) {
    // An empty optional does not equal kPower, so only an explicit --normalise power is refused.
    // Power normalisation that comes from the site is replaced by none just below.
    if (o.normalise == Normalisation::kPower) {
      throw ToolError(kExitBadInput,
                      "--normalise power: the classic sum is not a power; it is never normalised");
    }
    site.normalise = Normalisation::kNone;
  }
  return file;
}

// Runs the search. The options are turned into a request before the site is read, so a goal that
// cannot be parsed is reported without the site's warnings in front of it.
int Find(const Options& o, std::ostream& out, std::ostream& err, bool err_is_terminal) {
  // These outputs belong to Work and would otherwise be dropped without a word, so asking for one
  // together with --find is refused before a file is opened.
  if (!o.csv.empty() || !o.vertical_csv.empty() || !o.svg.empty() || !o.vertical_svg.empty() ||
      !o.grid.empty() || !o.msi.empty() || !o.relative_field.empty() || o.table || o.erp) {
    throw BadCall(
        "--find prints the settings it found; --csv, --vertical-csv, --svg, --vertical-svg, "
        "--grid, --msi, --relative-field, --table and --erp are for a site as given (run again "
        "with the --set line)");
  }
  ArrayFindRequest request;
  // The four kinds of goal end up in one list, grouped by kind and not in the order of the command
  // line; the option's name goes along with each text.
  for (const std::string& t : o.nulls) request.goals.horizontal.push_back(ParseGoal("--null", t));
  for (const std::string& t : o.maxima) request.goals.horizontal.push_back(ParseGoal("--max", t));
  for (const std::string& t : o.floors) request.goals.horizontal.push_back(ParseGoal("--floor", t));
  for (const std::string& t : o.ratios) request.goals.horizontal.push_back(ParseGoal("--ratio", t));
  if (!o.mask.empty()) request.goals.mask = ReadMask(o.mask);
  // These three stay optionals, so a goal of 0 remains distinct from no goal: --beam-tilt 0 asks
  // for the maximum on the horizon.
  request.goals.beam_tilt_deg = o.beam_tilt;
  request.goals.upper_sidelobe_db = o.upper_sidelobe;
  request.goals.null_fill_pct = o.null_fill;
  request.goals.elevation_deg = o.elevation;
  request.limits.keep = o.top;
  request.limits.max_evaluations = o.max_evals;
  request.limits.seconds = o.seconds;
  request.limits.seed = o.seed;
  request.json = o.json;
  request.progress = o.progress;
  request.quiet = o.quiet;
  // Read outside the try block, so errors from the reading pass through with the wording they
  // already have.
  const SiteFile file = ReadSite(o, err);
  try {
    return RunArrayFind(request, file, o.threads, out, err, err_is_terminal);
  } catch (const ArraySiteError& e) {
    // The error's own text is put behind the site's path, so the user sees which file the
    // complaint is about.
    throw ToolError(kExitBadInput, o.site + ": " + e.what());
  }
}

// Computes the diagrams of the site as given and writes the outputs asked for. It returns only on
// success; failures leave as exceptions.
int Work(const Options& o, std::ostream& out, std::ostream& err) {
  const SiteFile file = ReadSite(o, err);
  const ArraySite& site = file.site;
  // Tested after ReadSite because the power may come from the file or from a --set, and before the
  // run so that no diagram is computed in vain.
  if (o.erp && !site.transmitter_power_w) {
    throw ToolError(kExitBadInput, o.site +
                                       ": --erp needs the site's transmitter_power_w or "
                                       "transmitter_power_dbw");
  }
  const std::string unit(GainUnitName(site.unit));
  try {
    // Computed once, with the overrides already in the site; the report and the files below draw
    // on this one run, so their figures agree.
    const ArrayRun run(file, site, {o.elevation, o.step, o.bearing, o.threads, o.fb_sector, o.erp});
    // A CSV on standard output takes the place of the report, so that a program reading it from a
    // pipe finds no report text in front of the heading.
    const bool quiet =
        o.csv == "-" || o.vertical_csv == "-" || o.grid == "-" || o.relative_field == "-";
    if (!quiet) out << ArrayReportText(run, o.table);
    // The outputs are made one after the other in this fixed order. If a later one fails, the
    // earlier ones have already been written and stay as they are.
    if (!o.csv.empty()) WriteOutput(o.csv, HorizontalCsv(run), out);
    if (!o.vertical_csv.empty()) WriteOutput(o.vertical_csv, VerticalCsv(run), out);
    if (!o.relative_field.empty()) WriteOutput(o.relative_field, RelativeFieldCsv(run), out);
    // The grid works from the array itself and not from the two finished diagrams, because it
    // needs levels at bearings and elevations that lie on neither.
    if (!o.grid.empty()) WriteGrid(o, run.array, unit, out);
    if (!o.svg.empty()) {
      WriteWholeFile(o.svg, HorizontalSvg(run, o.style, o.desc));
    }
    if (!o.vertical_svg.empty()) WriteWholeFile(o.vertical_svg, VerticalSvg(run, o.style, o.desc));
    if (!o.msi.empty()) WriteWholeFile(o.msi, ArrayMsiText(run));
  } catch (const ArraySiteError& e) {
    throw ToolError(kExitBadInput, o.site + ": " + e.what());
  }
  return 0;
}

// A check of a number option as CLI11 reads it: `refusal` gives the whole message for a value
// it refuses, or nothing. A text that is no number is left to CLI11's conversion to refuse.
CLI::Validator RefuseNumber(const std::function<std::optional<std::string>(double)>& refusal) {
  // The lambda holds its own copy of `refusal`, since CLI11 runs the check during the parse, after
  // this function has returned. An empty string returned from it tells CLI11 that the value
  // passes.
  return {[refusal](std::string& text) {
            double value = 0;
            if (!CLI::detail::lexical_cast(text, value)) return std::string();
            // Thrown instead of returned: CLI11 would wrap a returned text in a validation error
            // of its own, while the message here is meant to stand alone.
            if (const std::optional<std::string> message = refusal(value)) throw BadCall(*message);
            return std::string();
          },
          ""};
}

// A check of the engine's on an option's text, before CLI11 converts it: the words Python gives
// for the same value. A text that is no number is left to CLI11.
CLI::Validator EngineCheck(std::function<void(const std::string&)> check) {
  // `check` reports a bad value by throwing, so coming back from it at all counts as a pass. It is
  // moved into the lambda because the validator outlives this call.
  return {[check = std::move(check)](std::string& text) {
            check(text);
            return std::string();
          },
          ""};
}

// --top and -j checked by the engine's checks, in the words lobemap-calc uses for them.
void CheckTopText(const std::string& text) {
  long top = 0;
  // A text that is no whole number becomes 0, outside the 1 to 100 the help allows, so the
  // engine's check deals with it and not CLI11's conversion. The text goes along as typed.
  if (!CLI::detail::lexical_cast(text, top)) top = 0;
  CheckTop("--top", top, text);
}
void CheckThreadsText(const std::string& text) {
  long threads = 0;
  // Turns "x", "0" and "-3" alike into -1, so that ThreadCount meets a single value for them, with
  // the typed text beside it. Its result is not used here; CLI11 stores the number in Options
  // itself.
  if (!CLI::detail::lexical_cast(text, threads) || threads < 1) threads = -1;
  ThreadCount("-j", threads, text);
}

// The range of a site's value checked on the option that gives it: "--step: must be ...".
CLI::Validator InSiteRange(const char* option) {
  // `option` does two jobs: it is the key under which SiteRangeProblem looks up the range and the
  // prefix of the message. Only the pointer is captured, so callers must pass text that lives on,
  // such as a literal.
  return RefuseNumber([option](double value) -> std::optional<std::string> {
    const std::optional<std::string> problem = SiteRangeProblem(option, value);
    if (!problem) return std::nullopt;
    return std::string(option) + ": " + *problem;
  });
}

// An option that takes one of `choices` by name and stores its value in `into`; the names,
// joined by "|", are its value's name in --help.
template <class Into, class Value>
CLI::Option* AddChoice(CLI::App& app, const std::string& name, Into& into,
                       const std::vector<std::pair<std::string, Value>>& choices,
                       const std::string& help) {
  // Built from the same list that the callback searches, so the accepted names, the help and the
  // stored values cannot drift apart. The pairs sum and weighted give "sum|weighted" in the help.
  std::vector<std::string> names;
  std::string shown;
  for (const auto& [choice, value] : choices) {
    names.push_back(choice);
    shown += (shown.empty() ? "" : "|") + choice;
  }
  // `into` is captured by reference and must outlive the parse, whereas `choices` is copied
  // because callers pass a temporary vector. Plain assignment lets `into` be either an optional or
  // the bare type.
  return app
      .add_option_function<std::string>(
          name,
          [&into, choices](const std::string& text) {
            // Needs no branch for an unknown name: the IsMember check runs before this callback
            // and has refused it by then.
            for (const auto& [choice, value] : choices) {
              if (choice == text) into = value;
            }
          },
          help)
      ->check(CLI::IsMember(names).description(""))
      ->type_name(shown);
}

}  // namespace

// Declares the options, parses `args` and runs the search or the plain computation, returning the
// exit status. The work sits in a lambda so that what the checks, readers and writers throw
// reaches RunTool first.
int RunArray(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             bool err_is_terminal) {
  return RunTool(kName, args, out, err, [&] {
    // Must be declared before the app: the options keep references into it, and locals are
    // destroyed in reverse order, so it outlives them.
    Options o;
    const std::unique_ptr<CLI::App> app = cli::MakeApp(kName, {kUsage, kDescription, kConventions});
    // Every option declared once, with its value's name and the checks CLI11 can make as it
    // reads the value; the last of an option given twice wins.
    app->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app->add_option("SITE", o.site, "the site file (TOML)")->type_name("")->required();
    // Repeated --set options all collect in the vector. TakeLast trims to the number of values an
    // option may hold, which is one for a plain value but not for a vector.
    app->add_option("--set", o.sets,
                    "KEY=VALUE: set or override a value of the site, e.g. antenna.2.phase=45")
        ->type_name("KEY=VALUE");
    app->add_option("--elevation", o.elevation,
                    "the horizontal diagram's elevation in degrees, positive up (default 0, "
                    "the horizon)")
        ->type_name("DEG")
        ->check(InSiteRange("--elevation"));
    app->add_option("--step", o.step, "the diagrams' step in degrees, 0.1 to 90 (default 1)")
        ->type_name("DEG")
        ->check(InSiteRange("--step"));
    app->add_option("--bearing", o.bearing,
                    "the vertical diagram's bearing, clockwise from north (default that of the "
                    "horizontal maximum)")
        ->type_name("DEG")
        ->check(InSiteRange("--bearing"));
    AddChoice(*app, "--method", o.method,
              std::vector<std::pair<std::string, CombineMethod>>{
                  {"sum", CombineMethod::kSum}, {"weighted", CombineMethod::kWeighted}},
              "sum or weighted: how the cuts make a 3-D gain");
    app->add_flag("--classic-sum", o.classic_sum,
                  "add power-scale gains as amplitudes, as the classic program does (never "
                  "normalised)");
    AddChoice(*app, "--normalise", o.normalise,
              std::vector<std::pair<std::string, Normalisation>>{{"power", Normalisation::kPower},
                                                                 {"none", Normalisation::kNone}},
              "power (default): levels normalised to the radiated power; none: the pattern "
              "product as it is");
    app->add_flag("--erp", o.erp,
                  "ERP (dBd levels) or EIRP (dBi levels) in dBW and kW in the report and CSVs, "
                  "from the site's transmitter_power_w and loss_db");
    app->add_option("--relative-field", o.relative_field,
                    "both diagrams as E/Emax, three decimals (-: stdout)")
        ->type_name("FILE");
    app->add_option("--fb-sector", o.fb_sector,
                    "front-to-back over the highest level within DEG/2 of the back (default 0: "
                    "the opposite sample)")
        ->type_name("DEG");
    // The pointer is kept so that --dbd can exclude this flag; CLI11 makes an exclusion count both
    // ways, so declaring it on one side is enough. The callback leaves the optional empty when
    // neither flag is given.
    auto* dbi = app->add_flag_callback(
        "--dbi", [&o] { o.unit = GainUnit::kDbi; }, "levels in dBi");
    app->add_flag_callback(
           "--dbd", [&o] { o.unit = GainUnit::kDbd; }, "levels in dBd")
        ->excludes(dbi);
    // Same scheme as --dbi and --dbd: with neither flag the optional stays empty and the reference
    // is left to the antennas' keys or the block's shape.
    auto* zenith = app->add_flag_callback(
        "--vertical-zenith", [&o] { o.reference = VerticalReference::kZenith; },
        "read .msi/.pln VERTICAL angles from the zenith (90 the horizon) over the antennas' "
        "vertical keys");
    app->add_flag_callback(
           "--vertical-horizon", [&o] { o.reference = VerticalReference::kHorizon; },
           "read them from the horizon (0 the horizon); without either, as the block's shape "
           "shows, with a warning when it is the zenith")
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
    app->add_flag("--classic-orientation", o.style.classic_orientation,
                  "SVG: 0 to the right and labels counter-clockwise, as the classic screen");
    AddChoice(*app, "--scale", o.style.scale,
              std::vector<std::pair<std::string, PlotScale>>{
                  {"db", PlotScale::kDb}, {"relative-field", PlotScale::kRelativeField}},
              "SVG: db (rings in dB, default) or relative-field (E/Emax, linear 0 to 1)");
    app->add_option("--range", o.style.range_db,
                    "SVG: dB from the outer ring to the innermost (default 40); lower levels "
                    "are drawn on the innermost ring")
        ->type_name("DB")
        ->check(RefuseNumber([](double db) -> std::optional<std::string> {
          // Written as the range that passes, so a NaN, for which both comparisons are false, is
          // refused along with 0.5 and 250.
          if (db >= 1 && db <= 200) return std::nullopt;
          return "--range is 1 to 200 dB, not: " + ShortNumber(db);
        }));
    app->add_option("--ring-step", o.style.ring_step_db,
                    "SVG: dB between rings (default 10, or 5 where the ripple is under 10 dB)")
        ->type_name("DB")
        ->check(RefuseNumber([](double db) -> std::optional<std::string> {
          // 0.3 is refused and 0.5 passes. There is no upper limit here, because the largest
          // sensible step depends on --range and is compared after the parse.
          if (db == 0 || db >= 0.5) return std::nullopt;  // 0: the step the ripple asks for
          return "--ring-step is 0.5 dB or more, not: " + ShortNumber(db);
        }));
    // A named choice and not a flag, so a later "polar" can take back an earlier "rectangular"
    // under the rule that the last one wins.
    AddChoice(*app, "--vertical-plot", o.style.rectangular_vertical,
              std::vector<std::pair<std::string, bool>>{{"polar", false}, {"rectangular", true}},
              "--vertical-svg: polar (default) or rectangular (level against elevation)");
    app->add_option("--desc", o.desc, "SVG: the title of the plots (default the site's name)")
        ->type_name("TITLE");
    app->add_option("--grid", o.grid,
                    "levels at every bearing (clockwise from north) x elevation (positive up) as "
                    "CSV (-: stdout)")
        ->type_name("FILE");
    app->add_option("--grid-step", o.grid_step, "the grid's step in degrees (default 1)")
        ->type_name("DEG")
        ->check(InSiteRange("--grid-step"));
    app->add_option("--msi", o.msi, "the array as a pattern file (HORIZONTAL and VERTICAL 360)")
        ->type_name("FILE");
    // Has to be declared ahead of the goals and search limits, which name it in needs(): giving
    // one of them without --find is then refused by the parse itself.
    auto* find = app->add_flag("--find", o.find, "search the free values that best meet the goals");
    // Declares a goal that may be given several times; the texts are only gathered here, and Find
    // parses them.
    const auto goal = [&](const char* name, std::vector<std::string>& into, const char* type,
                          const char* help) {
      app->add_option(name, into, help)->type_name(type)->needs(find);
    };
    goal("--null", o.nulls, "BEARING[:WIDTH]", "a goal: a null toward a bearing or a sector");
    goal("--max", o.maxima, "BEARING", "a goal: the main lobe on a bearing");
    goal("--floor", o.floors, "BEARING:WIDTH:DB", "a goal: at least DB across a sector");
    goal("--ratio", o.ratios, "A:B:DB", "a goal: the level toward A at least DB over B");
    app->add_option("--mask", o.mask,
                    "a goal: levels relative to the maximum within a CSV envelope\n"
                    "(bearing_deg,min_rel_db,max_rel_db; an empty cell no bound)")
        ->type_name("FILE.csv")
        ->needs(find);
    app->add_option("--beam-tilt", o.beam_tilt,
                    "a goal: the vertical diagram's maximum DEG below the horizon")
        ->type_name("DEG")
        ->needs(find);
    app->add_option("--upper-sidelobe", o.upper_sidelobe,
                    "a goal: every level above the beam's upper first null DB below the max")
        ->type_name("DB")
        ->needs(find);
    app->add_option("--null-fill", o.null_fill,
                    "a goal: the first null below the beam at least PCT % of the max's field")
        ->type_name("PCT")
        ->needs(find);
    app->add_option("--top", o.top, "how many distinct settings --find prints (1 to 100, 5)")
        ->check(EngineCheck(CheckTopText))
        ->type_name("N")
        ->needs(find);
    app->add_option("--max-evals", o.max_evals,
                    "the evaluations --find may spend (default 4000 + 800 per free value)")
        ->check(EngineCheck([](const std::string& text) {
          long evaluations = 0;
          // A text that does not convert skips the engine's check and is refused by CLI11
          // afterwards, unlike --top and -j, whose checks take such texts on themselves.
          if (CLI::detail::lexical_cast(text, evaluations)) {
            CheckEvaluations("--max-evals", evaluations, text);
          }
        }))
        ->type_name("N")
        ->needs(find);
    app->add_option("--time", o.seconds, "stop --find after SECONDS with the best found")
        ->check(EngineCheck([](const std::string& text) {
          double seconds = 0;
          if (CLI::detail::lexical_cast(text, seconds)) CheckSeconds("--time", seconds, text);
        }))
        ->type_name("SECONDS")
        ->needs(find);
    // Read from its digits by the engine: a whole number of 64 bits, never a wrapped negative.
    app->add_option("--seed", o.seed_text,
                    "the search's seed (default 1): the same seed, the same answer")
        ->type_name("N")
        ->needs(find);
    app->add_option("--json", o.json, "the results as JSON (- for standard output)")
        ->type_name("FILE")
        ->needs(find);
    auto* progress =
        app->add_flag("--progress", o.progress, "progress on standard error even off a terminal");
    app->add_flag("--quiet", o.quiet, "no progress")->excludes(progress);
    app->add_option("-j,--jobs", o.threads,
                    "threads for the diagrams, the grid and --find (default: one per core); "
                    "the figures and the answers are the same on any number")
        ->check(EngineCheck(CheckThreadsText))
        ->type_name("N");
    // A status here ends the run before a file is read; an empty optional means carry on with the
    // options as parsed.
    if (const std::optional<int> done = ParseToolArguments(*app, args, out)) return *done;
    // Without --seed the text is empty and the seed keeps its initial 1.
    if (!o.seed_text.empty()) o.seed = SeedOf("--seed", o.seed_text, o.seed_text);
    // Compared only now because the two options may come in either order or one may be left at its
    // default. With the default range of 40, a step of 50 is refused and 40 still passes; a step
    // of 0 cannot exceed a range of at least 1.
    if (o.style.ring_step_db > o.style.range_db) {
      throw ToolError(kExitBadInput, "--ring-step " + ShortNumber(o.style.ring_step_db) +
                                         " is more than --range " + ShortNumber(o.style.range_db));
    }
    // The optionals are tested for being present and not for their value, so --null-fill 0 counts
    // as a goal. --elevation, --top and the budget options do not, as they only shape the search.
    if (o.find && o.nulls.empty() && o.maxima.empty() && o.floors.empty() && o.ratios.empty() &&
        o.mask.empty() && !o.beam_tilt && !o.upper_sidelobe && !o.null_fill) {
      throw BadCall(
          "--find needs a goal: --null, --max, --floor, --ratio, --mask, --beam-tilt, "
          "--upper-sidelobe or --null-fill");
    }
    // Only the search is told whether the error stream is a terminal, since it is the one that
    // shows progress.
    return o.find ? Find(o, out, err, err_is_terminal) : Work(o, out, err);
  });
}

}  // namespace lobemap::tools
