/*
 * Reads lobemap-convert's command line into ConvertOptions from one table that holds each option's
 * name, help text and the function that stores its value. Parsing collects the values, the table
 * applies them, and only then do the checks run, since they compare options with each other and
 * with the file names. What is left is either a batch for the folder of -d or a single IN and OUT.
 * A call that breaks a rule ends in BadCall before any pattern is read.
 */
#include "tools/convert_options.h"

#include <filesystem>
#include <memory>

#include "files/standard_stream.h"
#include "frontend/cli/command_line.h"
#include "frontend/cli/option_table.h"
#include "tools/run_tool.h"

namespace lobemap::tools {

using namespace lobemap::engine;
namespace {

// The degree sign is written as its two UTF-8 bytes. A hex escape takes in every hex digit that
// follows it, so a letter from a to f or a digit straight after it would need the string split
// there.
const cli::HelpText kHelp = {
    "Usage: lobemap-convert IN OUT [options]\n"
    "       lobemap-convert -d DIR FILE... [options]",
    "Converts an antenna pattern in the planning tools' text format (.msi or .pln) into an "
    "antenna\n"
    "file (.ANT) that F4 loads, an antenna file (a loaded antenna or a saved result) into that\n"
    "format, or a .pln into a .msi and back. The direction follows the extensions, or --from and\n"
    "--to.\n"
    "\n"
    "  .msi/.pln -> .ANT   the name, GAIN minus the attenuation at 0, 10, ..., 360 degrees, "
    "notes,\n"
    "                      the marker VERTICAL and the 45 figures from 21 degrees above to 23 "
    "below\n"
    "                      the beam's axis; rows missing at those angles are interpolated. A\n"
    "                      vertical maximum off the horizon (an electrical tilt t) is the axis: "
    "the\n"
    "                      notes say \"Electrical tilt: t\xC2\xB0\", and t as the tilt in F4 shows "
    "the\n"
    "                      diagram at the horizon.\n"
    "  .ANT -> .msi/.pln   HORIZONTAL 360 at one degree, filled in as the program fills it;\n"
    "                      VERTICAL 360 about the horizon from the file's vertical section (or "
    "from\n"
    "                      --vertical-from); GAIN the maximum over both, the notes as header "
    "lines.\n"
    "  .msi <-> .pln       the same pattern, its VERTICAL block counted from the horizon.\n"
    "\n"
    "Every pattern is written in one form: NAME first, FREQUENCY in MHz, GAIN in dBi (--dbd:\n"
    "dBd), ELECTRICAL_TILT where known, one COMMENT line, HORIZONTAL 360 and VERTICAL 360 at\n"
    "whole degrees with each block's least attenuation 0.00, ASCII, CR LF.\n"
    "\n"
    "With OUT a folder, or with -d DIR (made when missing), every antenna file gets a name that "
    "F4\n"
    "can load (8 characters, a point and 3: PANEL65-18-4DT.pln -> PANEL6~1.ANT) and each mapping "
    "is\n"
    "printed. A file in the folder is replaced only when it was converted from the same source\n"
    "(the same path and the same bytes, which the file notes); one converted from another source\n"
    "is kept and the file goes under the next free name, with a warning (--force replaces it).\n"
    "An explicit OUT that F4 cannot load is written as given, with a warning naming a name it can.",
    "IN \"-\" is standard input, OUT \"-\" standard output; --from and --to name their formats.\n"
    "\n"
    "Warnings (to standard error, the conversion still made): a vertical block counted from the\n"
    "zenith, rows of negative attenuation, no row at 0 degrees, a vertical section higher off its\n"
    "axis than on it, a name F4 cannot load.\n"
    "\n"
    "Exit status: 0 done, 1 a file that cannot be read or written, 2 bad arguments or a malformed\n"
    "input file (the message names the file and the line). No output is left behind on failure;\n"
    "with many files the others are still converted and the status is the worst one.\n"};

// The format --from or --to names; an empty value names none, as the option left out.
void ApplyFormat(std::optional<PatternFileKind>& into, const std::string& arg,
                 const std::string& text) {
  // Clearing, not just returning, matters when the option is repeated: "--from msi --from" with an
  // empty value ends with no format, and the extension decides again.
  if (text.empty()) {
    into.reset();
    return;
  }
  // The word is put behind a made-up file name so that KindOfPath judges it by the same rule as a
  // real extension: "pln" is looked up as "file.pln". Formats and extensions therefore cannot
  // drift apart.
  const PatternFileKind kind = KindOfPath("file." + text);
  if (kind == PatternFileKind::kOther) throw BadCall(arg + " is msi, pln or ant, not: " + text);
  into = kind;
}

using OptionRow = cli::OptionRow<ConvertOptions>;

// Every option, in the order --help lists them.
const OptionRow kOptions[] = {
    {"-d,--dir", "DIR", "convert every FILE into the folder DIR",
     [](ConvertOptions& o, const std::string&, const std::string& text) {
       // An empty folder name must not get through: an empty dir is what later means that -d was
       // not given, and the files would be read as IN and OUT.
       if (text.empty()) throw BadCall("-d needs a folder");
       o.dir = text;
     }},
    {"--force", nullptr,
     "into a folder: replace a file that was converted from another source\n"
     "(another path, or the same file with other bytes) in place of\n"
     "writing under the next free name",
     [](ConvertOptions& o, const std::string&, const std::string&) { o.force = true; }},
    {"--dbi", nullptr,
     "the gain unit wanted, dBi (or --dbd: dBd), 2.15 dB apart. Into an\n"
     "antenna file the figures are converted to it, and the file notes its\n"
     "unit (without either it stays the pattern's). A pattern is written in\n"
     "dBi unless --dbd is given, the source's figure and unit in its\n"
     "COMMENT. From an antenna file that notes no unit (a saved result) the\n"
     "option names the unit of its figures (without either, dBd).",
     [](ConvertOptions& o, const std::string&, const std::string&) {
       // Without --dbi or --dbd the unit stays unset, which is not the same as dBi: the
       // conversions are handed the unset value and only the writing of a pattern falls back to
       // dBi.
       o.settings.unit = GainUnit::kDbi;
     }},
    {"--dbd", nullptr, "the unit dBd (see --dbi)",
     [](ConvertOptions& o, const std::string&, const std::string&) {
       o.settings.unit = GainUnit::kDbd;
     }},
    {"--vertical-zenith", nullptr,
     "read VERTICAL angles from the zenith (90 the horizon, 180 down)",
     [](ConvertOptions& o, const std::string&, const std::string&) {
       o.settings.reference = VerticalReference::kZenith;
     }},
    {"--vertical-horizon", nullptr,
     "read them from the horizon (0 the horizon, 90 down). Without either,\n"
     "a block with its maximum near 90 or 270 and its minimum near 0 or 180\n"
     "is taken as counted from the zenith, with a warning.",
     [](ConvertOptions& o, const std::string&, const std::string&) {
       o.settings.reference = VerticalReference::kHorizon;
     }},
    {"--vertical-from", "FILE",
     "an antenna file or a pattern whose vertical diagram is used when the\n"
     "antenna file has none",
     [](ConvertOptions& o, const std::string&, const std::string& text) {
       // Kept as text here; the file is opened during the conversion, and only when the antenna
       // file has no vertical section of its own.
       o.vertical_from = text;
     }},
    {"--polarization", "POL",
     "the POLARIZATION written into a pattern, in place of the source's\n"
     "(+45, -45, VERTICAL, HORIZONTAL, ...)",
     [](ConvertOptions& o, const std::string&, const std::string& text) { o.polarization = text; }},
    {"--from", "FORMAT",
     "the format of IN where its name has no extension to tell (\"-\"):\n"
     "msi, pln or ant",
     [](ConvertOptions& o, const std::string& arg, const std::string& text) {
       // The option's own name goes along so that the message for a bad format says which of
       // --from and --to was wrong.
       ApplyFormat(o.from, arg, text);
     }},
    {"--to", "FORMAT", "the format of OUT, likewise",
     [](ConvertOptions& o, const std::string& arg, const std::string& text) {
       ApplyFormat(o.to, arg, text);
     }},
};

using ConvertTable = cli::OptionTable<OptionRow>;

// The options that exclude each other: one unit, one vertical reference.
void CheckExclusive(const ConvertTable& table) {
  // Asked of the table, not of the options: both rows write the same field, so after "--dbi --dbd"
  // the unit holds just dBd and the clash can no longer be seen there.
  if (table.Given("--dbi") && table.Given("--dbd")) {
    throw BadCall("--dbi and --dbd exclude each other");
  }
  if (table.Given("--vertical-zenith") && table.Given("--vertical-horizon")) {
    throw BadCall("--vertical-zenith and --vertical-horizon exclude each other");
  }
}

// The files a batch converts into the folder of -d.
void ReadBatch(const std::vector<std::string>& files, ConvertOptions& options) {
  if (files.empty()) throw BadCall("-d needs the files to convert");
  // In a batch each file's kind comes from its extension. A --from would be applied to every input
  // alike, so that "--from ant" would have a .msi among them read as an antenna file.
  if (options.from || options.to) throw BadCall("--from and --to go with IN OUT, not with -d");
  for (const std::string& file : files) {
    if (IsStandardStream(file)) throw BadCall("-d converts files, not standard input");
  }
  // Extensions are not checked here: a file of another kind is reported when its turn comes, and
  // the rest of the batch is still converted.
  options.inputs = files;
}

// A standard stream (IN or OUT "-") has no extension: --from or --to names its format.
void CheckFormatNamed(const std::optional<PatternFileKind>& kind, const std::string& option,
                      const std::string& path, const char* stream) {
  if (!kind && IsStandardStream(path)) {
    throw BadCall(option + " names the format of " + stream + ": msi, pln or ant");
  }
}

// IN and OUT of a single conversion, and their formats; OUT may be a folder.
void ReadInAndOut(const std::vector<std::string>& files, ConvertOptions& options) {
  // The count is settled first because the lines below index both names.
  if (files.size() != 2) throw BadCall("needs an input and an output file");
  // Only the choice of names in a folder looks at force; for a single output file it would have no
  // effect, so it is refused.
  if (options.force && !std::filesystem::is_directory(files[1])) {
    throw BadCall("--force goes with -d DIR or an OUT that is a folder");
  }
  // A list of one, so that the folder conversion can loop over it just as it does over a batch
  // when OUT is a folder.
  options.inputs = {files[0]};
  options.output = files[1];
  CheckFormatNamed(options.from, "--from", options.inputs[0], "standard input");
  CheckFormatNamed(options.to, "--to", options.output, "standard output");
  // A folder has no extension to judge. The name and kind of the file inside it are chosen later
  // from the input's kind, so the test of the pair below is left out.
  if (!options.to && std::filesystem::is_directory(options.output)) return;
  const PatternFileKind in = options.from.value_or(KindOfPath(options.inputs[0]));
  const PatternFileKind to = options.to.value_or(KindOfPath(options.output));
  // .msi and .pln are one kind, so P.pln to Q.msi passes while P.ANT to Q.ANT is refused. The
  // conversion tests the pair again, but here a wrong call ends before a file is opened.
  if (in == PatternFileKind::kOther || to == PatternFileKind::kOther ||
      (in == PatternFileKind::kAntenna && to == PatternFileKind::kAntenna)) {
    throw BadCall(
        "converts .msi or .pln to .ANT or to each other, or .ANT to .msi or .pln (by the "
        "extensions)");
  }
}

}  // namespace

std::optional<int> ParseConvertArguments(const std::vector<std::string>& args,
                                         ConvertOptions& options, std::ostream& out) {
  std::vector<std::string> files;
  const std::unique_ptr<CLI::App> app = cli::MakeApp("lobemap-convert", kHelp);
  app->add_option("FILES", files, "IN and OUT, or with -d the files to convert")->type_name("");
  // A value given twice: each applied in turn, so the last wins, as in the other tools.
  const ConvertTable table(*app, kOptions, CLI::MultiOptionPolicy::TakeAll);
  // Help and version leave here, ahead of the checks, so --help alone is not answered with a
  // complaint about missing files. The table has to be built before this call, as it puts the
  // options on the parser.
  if (const std::optional<int> done = ParseToolArguments(*app, args, out)) return done;
  // Must come before the checks and the choice below, which read dir, from, to and force. With "-d
  // A -d B" each value is stored in turn and B remains.
  table.Apply(*app, options);
  CheckExclusive(table);
  if (!options.dir.empty()) {
    ReadBatch(files, options);
  } else {
    ReadInAndOut(files, options);
  }
  return std::nullopt;
}

}  // namespace lobemap::tools
