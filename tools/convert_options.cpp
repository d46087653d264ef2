#include "tools/convert_options.h"

#include <memory>

#include "frontend/cli/command_line.h"
#include "frontend/cli/standard_stream.h"
#include "tools/tool_error.h"

namespace lobemap::tools {
namespace {

// The options as typed; ConvertOptions is made from them once each is checked.
struct ConvertArguments {
  std::vector<std::string> files;
  bool dbi = false;
  bool dbd = false;
  std::string vertical_from;
  std::string from;
  std::string to;
};

const cli::HelpText kHelp = {
    "Usage: lobemap-convert IN OUT [--dbi | --dbd] [--vertical-from FILE] [--from FORMAT]\n"
    "                       [--to FORMAT]",
    "Converts an antenna pattern in the planning tools' text format (.msi or .pln) into an "
    "antenna\n"
    "file (.ANT) that F4 loads, or an antenna file (a loaded antenna or a saved result) into that\n"
    "format. The direction follows the extensions, or --from and --to.\n"
    "\n"
    "  .msi/.pln -> .ANT   the name, GAIN minus the attenuation at 0, 10, ..., 360 degrees, the\n"
    "                      marker VERTICAL and the 45 figures from 21 degrees above to 23 below "
    "the\n"
    "                      horizon; rows missing at those angles are interpolated.\n"
    "  .ANT -> .msi/.pln   HORIZONTAL 360 at one degree, filled in as the program fills it, GAIN\n"
    "                      the maximum; VERTICAL 360 from the file's vertical section, or else\n"
    "                      from --vertical-from, and none where there is neither.",
    "IN \"-\" is standard input, OUT \"-\" standard output.\n"
    "\n"
    "Exit status: 0 done, 1 a file that cannot be read or written, 2 bad arguments or a malformed\n"
    "input file (the message names the file and the line). No output is left behind on failure.\n"};

std::unique_ptr<CLI::App> DeclareOptions(ConvertArguments& a) {
  auto app = cli::MakeApp("lobemap-convert", kHelp);
  app->add_option("FILES", a.files, "the file to convert, IN, and the file to write, OUT")
      ->type_name("");
  app->add_flag("--dbi", a.dbi,
                "the gain unit wanted, dBi (or --dbd: dBd), 2.15 dB apart. Into an\n"
                "antenna file the figures are converted to it, and the file notes its\n"
                "unit; from an antenna file GAIN is converted from the noted unit, or,\n"
                "where the file notes none (a saved result), the option names the unit\n"
                "of its figures. Without either the unit stays the file's.");
  app->add_flag("--dbd", a.dbd, "the unit dBd (see --dbi)");
  app->add_option("--vertical-from", a.vertical_from,
                  "an antenna file or a pattern whose vertical diagram is used when the\n"
                  "antenna file has none")
      ->type_name("FILE");
  app->add_option("--from", a.from,
                  "the format of IN where its name has no extension to tell:\n"
                  "msi, pln or ant")
      ->type_name("FORMAT");
  app->add_option("--to", a.to, "the format of OUT, likewise")->type_name("FORMAT");
  return app;
}

PatternFileKind NamedKind(const std::string& option, const std::string& name) {
  const PatternFileKind kind = KindOfPath("file." + name);
  if (kind == PatternFileKind::kOther) {
    throw BadCall(option + " is msi, pln or ant, not: " + name);
  }
  return kind;
}

// The format of a file: named by the option, or else by the extension of its name.
PatternFileKind KindOf(const std::string& path, const std::string& option,
                       const std::string& named) {
  if (!named.empty()) return NamedKind(option, named);
  if (cli::IsStandardStream(path)) {
    throw BadCall(option + " names the format of " +
                  (option == "--from" ? "standard input" : "standard output") +
                  ": msi, pln or ant");
  }
  return KindOfPath(path);
}

}  // namespace

std::optional<int> ParseConvertArguments(const std::vector<std::string>& args,
                                         ConvertOptions& options, std::ostream& out) {
  ConvertArguments a;
  const std::unique_ptr<CLI::App> app = DeclareOptions(a);
  if (const std::optional<int> done = ParseToolArguments(*app, args, out)) return done;
  if (a.dbi && a.dbd) throw BadCall("--dbi and --dbd exclude each other");
  if (a.dbi) options.unit = GainUnit::kDbi;
  if (a.dbd) options.unit = GainUnit::kDbd;
  options.vertical_from = a.vertical_from;
  if (a.files.size() != 2) throw BadCall("needs an input and an output file");
  options.input = a.files[0];
  options.output = a.files[1];
  options.from = KindOf(options.input, "--from", a.from);
  options.to = KindOf(options.output, "--to", a.to);
  const bool one_way =
      options.from == PatternFileKind::kMsi && options.to == PatternFileKind::kAntenna;
  const bool other_way =
      options.from == PatternFileKind::kAntenna && options.to == PatternFileKind::kMsi;
  if (!one_way && !other_way) {
    throw BadCall("converts .msi or .pln to .ANT, or .ANT to .msi or .pln (by the extensions)");
  }
  return std::nullopt;
}

}  // namespace lobemap::tools
