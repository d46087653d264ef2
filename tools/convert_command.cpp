#include "tools/convert_command.h"

#include <filesystem>
#include <map>
#include <ostream>
#include <set>

#include "model/program_error.h"
#include "tools/f4_name.h"
#include "tools/output_file.h"
#include "tools/pattern_convert.h"
#include "tools/tool_error.h"

namespace lobemap::tools {
namespace {

namespace fs = std::filesystem;

std::string ProgramErrorMessage(const std::string& path, const ProgramError& e) {
  return FileErrorMessage(path, static_cast<int>(e.number()));
}

}  // namespace

MsiPattern ReadPattern(const std::string& path) {
  try {
    return ParseMsi(ReadWholeFile(path), path);
  } catch (const MsiError& e) {
    throw ToolError(kExitBadInput, e.what());
  }
}

LoadedAntenna LoadAntenna(const std::string& path) {
  CheckInputFile(path);
  try {
    return LoadAntennaFile(path);
  } catch (const ProgramError& e) {
    throw ToolError(e.number() == kInputPastEnd ? kExitBadInput : kExitFailure,
                    ProgramErrorMessage(path, e));
  }
}

namespace {

std::string BaseName(const std::string& path) {
  return fs::path(path).filename().string();
}

std::string Upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

void MsiToAntenna(const ConvertOptions& options, const std::string& input,
                  const std::string& output, std::vector<std::string>& warnings) {
  if (!options.vertical_from.empty()) {
    throw ToolError(kExitBadInput, "--vertical-from is for an antenna file turned into a pattern");
  }
  const MsiPattern pattern = ReadPattern(input);
  const AntennaConversion conversion = AntennaFromMsi(pattern, options.settings, BaseName(input));
  CheckFiguresFit(conversion.figures, pattern, input);
  AddWarnings(input, conversion.warnings, warnings);
  try {
    WriteAntennaFigures(conversion.figures, fs::absolute(output).string());
  } catch (const ProgramError& e) {
    throw ToolError(kExitFailure, ProgramErrorMessage(output, e));
  }
}

void MsiToMsi(const ConvertOptions& options, const std::string& input, const std::string& output,
              std::vector<std::string>& warnings) {
  if (!options.vertical_from.empty()) {
    throw ToolError(kExitBadInput, "--vertical-from is for an antenna file turned into a pattern");
  }
  const PatternConversion conversion =
      MsiFromMsi(ReadPattern(input), options.settings, BaseName(input));
  AddWarnings(input, conversion.warnings, warnings);
  WriteWholeFile(output, FormatMsi(conversion.pattern));
}

void AntennaToMsi(const ConvertOptions& options, const std::string& input,
                  const std::string& output, std::vector<std::string>& warnings) {
  const LoadedAntenna antenna = LoadAntenna(input);
  std::optional<VerticalFigures> vertical;
  std::optional<MsiPattern> vertical_pattern;
  if (!antenna.vertical && !options.vertical_from.empty()) {
    switch (KindOfPath(options.vertical_from)) {
      case PatternFileKind::kAntenna:
        vertical = LoadAntenna(options.vertical_from).vertical;
        if (!vertical) {
          throw ToolError(kExitBadInput, options.vertical_from + ": has no vertical section");
        }
        break;
      case PatternFileKind::kMsi: {
        // Its block counted from the horizon, as it would be converted itself.
        PatternConversion other = MsiFromMsi(ReadPattern(options.vertical_from), options.settings,
                                             BaseName(options.vertical_from));
        if (other.pattern.vertical.empty()) {
          throw ToolError(kExitBadInput, options.vertical_from + ": has no VERTICAL block");
        }
        AddWarnings(options.vertical_from, other.warnings, warnings);
        vertical_pattern = std::move(other.pattern);
        break;
      }
      case PatternFileKind::kOther:
        throw ToolError(
            kExitBadInput,
            options.vertical_from + ": not an antenna file (.ANT) or a pattern (.msi, .pln)");
    }
  }
  PatternConversion conversion =
      MsiFromAntenna(antenna, vertical, options.settings.unit, BaseName(input));
  AddWarnings(input, conversion.warnings, warnings);
  if (vertical_pattern) conversion.pattern.vertical = vertical_pattern->vertical;
  WriteWholeFile(output, FormatMsi(conversion.pattern));
}

// Converts one file; the output's kind is given by its extension.
void ConvertOne(const ConvertOptions& options, const std::string& input, const std::string& output,
                std::vector<std::string>& warnings) {
  const PatternFileKind in = KindOfPath(input);
  const PatternFileKind out = KindOfPath(output);
  if (in == PatternFileKind::kMsi && out == PatternFileKind::kAntenna) {
    MsiToAntenna(options, input, output, warnings);
  } else if (in == PatternFileKind::kMsi && out == PatternFileKind::kMsi) {
    MsiToMsi(options, input, output, warnings);
  } else if (in == PatternFileKind::kAntenna && out == PatternFileKind::kMsi) {
    AntennaToMsi(options, input, output, warnings);
  } else {
    throw ToolError(kExitBadInput,
                    "converts .msi or .pln to .ANT or to each other, or .ANT to .msi or .pln (by "
                    "the extensions)");
  }
}

// The names a folder holds, in capitals, and the files behind them.
std::map<std::string, fs::path> FolderNames(const fs::path& dir) {
  std::map<std::string, fs::path> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    names[Upper(entry.path().filename().string())] = entry.path();
  }
  return names;
}

// Whether a file was written by converting a file of this bare name (so it may be replaced).
bool ConvertedFrom(const fs::path& file, const std::string& source) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return false;
  try {
    return ReadWholeFile(file.string()).find("Converted from " + source + "\r\n") !=
           std::string::npos;
  } catch (const ToolError&) {
    return false;
  }
}

// Chooses the names of a batch in a folder: an antenna file gets a short name that F4 loads,
// a pattern its source's stem; no two files of the batch share a name, and a file already in
// the folder is replaced only when it was converted from the same source.
class FolderNaming {
 public:
  explicit FolderNaming(fs::path dir) : dir_(std::move(dir)), existing_(FolderNames(dir_)) {}

  fs::path For(const std::string& input) {
    const fs::path source(input);
    const std::string base = source.filename().string();
    auto taken = [&](const std::string& name) {
      const std::string key = Upper(name);
      if (chosen_.count(key) != 0) return true;
      const auto found = existing_.find(key);
      return found != existing_.end() && !ConvertedFrom(found->second, base);
    };
    std::string name;
    if (KindOfPath(input) == PatternFileKind::kAntenna) {
      const std::string stem = source.stem().string();
      name = stem + ".msi";
      for (int n = 2; taken(name); ++n) name = stem + "-" + std::to_string(n) + ".msi";
    } else {
      name = ShortName(source.stem().string(), ".ANT", taken);
    }
    chosen_.insert(Upper(name));
    return dir_ / name;
  }

 private:
  fs::path dir_;
  std::map<std::string, fs::path> existing_;
  std::set<std::string> chosen_;
};

void PrintWarnings(const std::vector<std::string>& warnings, std::ostream& err) {
  for (const std::string& w : warnings) err << "lobemap-convert: " << w << "\n";
}

// An antenna file written under a name F4 cannot load is said so, with a name it can.
void CheckF4Name(const std::string& output, std::vector<std::string>& warnings) {
  if (KindOfPath(output) != PatternFileKind::kAntenna) return;
  const fs::path path(output);
  const std::string problem = F4NameProblem(path.filename().string());
  if (problem.empty()) return;
  const fs::path dir = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  const auto existing = FolderNames(dir);
  const std::string suggested = ShortName(path.stem().string(), ".ANT", [&](const std::string& n) {
    return existing.count(Upper(n)) != 0;
  });
  warnings.push_back(output + ": warning: F4 cannot load this name (" + problem +
                     "); rename the file to " + suggested + " to load it");
}

int ConvertIntoFolder(const ConvertOptions& options, const std::string& dir, std::ostream& out,
                      std::ostream& err) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (!fs::is_directory(dir)) throw ToolError(kExitFailure, dir + ": cannot be made a folder");
  FolderNaming naming(dir);
  int status = 0;
  int failed = 0;
  for (const std::string& input : options.inputs) {
    std::vector<std::string> warnings;
    try {
      if (KindOfPath(input) == PatternFileKind::kOther) {
        throw ToolError(kExitBadInput, input + ": not a pattern (.msi, .pln) or an antenna file");
      }
      const std::string output = naming.For(input).string();
      ConvertOne(options, input, output, warnings);
      PrintWarnings(warnings, err);
      out << input << " -> " << output << "\n";
    } catch (const ToolError& e) {
      PrintWarnings(warnings, err);
      err << "lobemap-convert: " << e.what() << "\n";
      status = std::max(status, e.status());
      ++failed;
    }
  }
  if (failed > 0) {
    err << "lobemap-convert: " << failed << " of " << options.inputs.size()
        << " files not converted\n";
  }
  out.flush();
  return status;
}

}  // namespace

ConvertOptions ParseConvertArguments(const std::vector<std::string>& args) {
  ConvertOptions options;
  std::vector<std::string> files;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--dbi" || arg == "--dbd") {
      const GainUnit unit = arg == "--dbi" ? GainUnit::kDbi : GainUnit::kDbd;
      if (options.settings.unit && *options.settings.unit != unit) {
        throw ToolError(kExitBadInput, "--dbi and --dbd exclude each other");
      }
      options.settings.unit = unit;
    } else if (arg == "--vertical-zenith" || arg == "--vertical-horizon") {
      const VerticalReference reference =
          arg == "--vertical-zenith" ? VerticalReference::kZenith : VerticalReference::kHorizon;
      if (options.settings.reference && *options.settings.reference != reference) {
        throw ToolError(kExitBadInput,
                        "--vertical-zenith and --vertical-horizon exclude each other");
      }
      options.settings.reference = reference;
    } else if (arg == "--vertical-from") {
      if (i + 1 == args.size()) throw ToolError(kExitBadInput, "--vertical-from needs a file");
      options.vertical_from = args[++i];
    } else if (arg == "-d" || arg == "--dir") {
      if (i + 1 == args.size()) throw ToolError(kExitBadInput, arg + " needs a folder");
      options.dir = args[++i];
    } else if (arg.size() > 1 && arg[0] == '-') {
      throw ToolError(kExitBadInput, "unknown option " + arg);
    } else {
      files.push_back(arg);
    }
  }
  if (!options.dir.empty()) {
    if (files.empty()) throw ToolError(kExitBadInput, "-d needs the files to convert");
    options.inputs = files;
    return options;
  }
  if (files.size() != 2) throw ToolError(kExitBadInput, "needs an input and an output file");
  options.inputs = {files[0]};
  options.output = files[1];
  if (fs::is_directory(options.output)) return options;
  const PatternFileKind in = KindOfPath(files[0]);
  const PatternFileKind out = KindOfPath(files[1]);
  if (in == PatternFileKind::kOther || out == PatternFileKind::kOther ||
      (in == PatternFileKind::kAntenna && out == PatternFileKind::kAntenna)) {
    throw ToolError(kExitBadInput,
                    "converts .msi or .pln to .ANT or to each other, or .ANT to .msi or .pln (by "
                    "the extensions)");
  }
  return options;
}

std::string ConvertHelp() {
  return R"(Usage: lobemap-convert IN OUT [options]
       lobemap-convert -d DIR FILE... [options]

Converts an antenna pattern in the planning tools' text format (.msi or .pln) into an antenna
file (.ANT) that F4 loads, an antenna file (a loaded antenna or a saved result) into that
format, or a .pln into a .msi and back. The direction follows the extensions.

  .msi/.pln -> .ANT   the name, GAIN minus the attenuation at 0, 10, ..., 360 degrees, notes,
                      the marker VERTICAL and the 45 figures from 21 degrees above to 23 below
                      the beam's axis; rows missing at those angles are interpolated. A
                      vertical maximum off the horizon (an electrical tilt t) is the axis: the
                      notes say "Electrical tilt: t°", and t as the tilt in F4 shows the
                      diagram at the horizon.
  .ANT -> .msi/.pln   HORIZONTAL 360 at one degree, filled in as the program fills it;
                      VERTICAL 360 about the horizon from the file's vertical section (or from
                      --vertical-from); GAIN the maximum over both, the notes as header lines.
  .msi <-> .pln       the same pattern, its VERTICAL block counted from the horizon.

With OUT a folder, or with -d DIR (made when missing), every antenna file gets a name that F4
can load (8 characters, a point and 3: PANEL65-18-4DT.pln -> PANEL6~1.ANT) and each mapping is
printed; a file in the folder is replaced only when it was converted from the same source.
An explicit OUT that F4 cannot load is written as given, with a warning naming a name it can.

Options:
  -d, --dir DIR         convert every FILE into the folder DIR.
  --dbi, --dbd          the gain unit wanted, 2.15 dB apart. Into an antenna file the figures
                        are converted to it, and the file notes its unit; from an antenna file
                        GAIN is converted from the noted unit, or, where the file notes none
                        (a saved result), the option names the unit of its figures. Without
                        either the unit stays the file's.
  --vertical-zenith     read VERTICAL angles from the zenith (90 the horizon, 180 down).
  --vertical-horizon    read them from the horizon (0 the horizon, 90 down). Without either,
                        a block with its maximum near 90 or 270 and its minimum near 0 or 180
                        is taken as counted from the zenith, with a warning.
  --vertical-from FILE  an antenna file or a pattern whose vertical diagram is used when the
                        antenna file has none.
  --help                this text.

Warnings (to standard error, the conversion still made): a vertical block counted from the
zenith, rows of negative attenuation, no row at 0 degrees, a vertical section higher off its
axis than on it, a name F4 cannot load.

Exit status: 0 done, 1 a file that cannot be read or written, 2 bad arguments or a malformed
input file (the message names the file and the line). No output is left behind on failure;
with many files the others are still converted and the status is the worst one.
)";
}

int RunConvert(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return RunTool(
      "lobemap-convert", args, ConvertHelp(),
      [&] {
        const ConvertOptions options = ParseConvertArguments(args);
        if (!options.dir.empty()) return ConvertIntoFolder(options, options.dir, out, err);
        if (fs::is_directory(options.output)) {
          return ConvertIntoFolder(options, options.output, out, err);
        }
        std::vector<std::string> warnings;
        try {
          ConvertOne(options, options.inputs[0], options.output, warnings);
        } catch (const ToolError&) {
          PrintWarnings(warnings, err);
          throw;
        }
        CheckF4Name(options.output, warnings);
        PrintWarnings(warnings, err);
        return 0;
      },
      out, err);
}

}  // namespace lobemap::tools
