#include "tools/convert_command.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <ostream>
#include <set>

#include "engine/f4_name.h"
#include "engine/output_file.h"
#include "engine/pattern_convert.h"
#include "files/standard_stream.h"
#include "model/msi_writer.h"
#include "model/program_error.h"
#include "model/text_functions.h"
#include "tools/convert_options.h"
#include "tools/run_tool.h"

namespace lobemap::tools {

using namespace lobemap::engine;
namespace {

namespace fs = std::filesystem;

}  // namespace

namespace {

std::string BaseName(const std::string& path) {
  return fs::path(Shown(path)).filename().string();
}

// The pattern as lobemap-convert writes it: GAIN in dBi unless --dbd asks for dBd, and the
// polarisation --polarization gives in place of the source's.
std::string PatternText(const ConvertOptions& options, MsiPattern pattern) {
  if (!options.polarization.empty()) {
    auto& carried = pattern.carried;
    carried.erase(std::remove_if(carried.begin(), carried.end(),
                                 [](const HeaderLine& h) { return h.key == "POLARIZATION"; }),
                  carried.end());
    carried.insert(carried.begin(), {"POLARIZATION", options.polarization});
  }
  return FormatMsi(pattern, options.settings.unit.value_or(GainUnit::kDbi));
}

void MsiToAntenna(const ConvertOptions& options, const std::string& input,
                  const std::string& output, std::vector<std::string>& warnings,
                  std::ostream& out) {
  if (!options.vertical_from.empty()) {
    throw ToolError(kExitBadInput, "--vertical-from is for an antenna file turned into a pattern");
  }
  const MsiPattern pattern = ReadPattern(input);
  const AntennaConversion conversion = AntennaFromMsi(pattern, options.settings, BaseName(input));
  CheckFiguresFit(conversion.figures, pattern, input);
  AddWarnings(Shown(input), conversion.warnings, warnings);
  OutputPath written(output, out);
  try {
    WriteAntennaFigures(conversion.figures, fs::absolute(written.path()).string());
  } catch (const ProgramError& e) {
    throw ToolError(kExitFailure, FileErrorMessage(output, static_cast<int>(e.number())));
  }
  written.Finish();
}

void MsiToMsi(const ConvertOptions& options, const std::string& input, const std::string& output,
              std::vector<std::string>& warnings, std::ostream& out) {
  if (!options.vertical_from.empty()) {
    throw ToolError(kExitBadInput, "--vertical-from is for an antenna file turned into a pattern");
  }
  const PatternConversion conversion =
      MsiFromMsi(ReadPattern(input), options.settings, BaseName(input));
  AddWarnings(Shown(input), conversion.warnings, warnings);
  WriteOutput(output, PatternText(options, conversion.pattern), out);
}

void AntennaToMsi(const ConvertOptions& options, const std::string& input,
                  const std::string& output, std::vector<std::string>& warnings,
                  std::ostream& out) {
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
  AddWarnings(Shown(input), conversion.warnings, warnings);
  if (vertical_pattern) conversion.pattern.vertical = vertical_pattern->vertical;
  WriteOutput(output, PatternText(options, conversion.pattern), out);
}

// Whether two paths name one file, through any folder or link (a file that does not exist
// is no other).
bool SameFile(const std::string& a, const std::string& b) {
  if (IsStandardStream(a) || IsStandardStream(b)) return false;
  struct stat sa {};
  struct stat sb {};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// Converts one file; each file's kind is named by --from or --to, or else by its extension.
void ConvertOne(const ConvertOptions& options, const std::string& input, const std::string& output,
                std::vector<std::string>& warnings, std::ostream& out) {
  if (SameFile(input, output)) {
    throw ToolError(kExitBadInput, output + ": is the input file itself; it is kept as it was");
  }
  const PatternFileKind from = options.from.value_or(KindOfPath(input));
  const PatternFileKind to = options.to.value_or(KindOfPath(output));
  if (from == PatternFileKind::kMsi && to == PatternFileKind::kAntenna) {
    MsiToAntenna(options, input, output, warnings, out);
  } else if (from == PatternFileKind::kMsi && to == PatternFileKind::kMsi) {
    MsiToMsi(options, input, output, warnings, out);
  } else if (from == PatternFileKind::kAntenna && to == PatternFileKind::kMsi) {
    AntennaToMsi(options, input, output, warnings, out);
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
  if (IsStandardStream(output) || KindOfPath(output) != PatternFileKind::kAntenna) return;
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
      ConvertOne(options, input, output, warnings, out);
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

int RunConvert(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return RunTool("lobemap-convert", args, out, err, [&] {
    ConvertOptions options;
    if (const std::optional<int> done = ParseConvertArguments(args, options, out)) return *done;
    if (!options.dir.empty()) return ConvertIntoFolder(options, options.dir, out, err);
    if (fs::is_directory(options.output)) {
      return ConvertIntoFolder(options, options.output, out, err);
    }
    std::vector<std::string> warnings;
    try {
      ConvertOne(options, options.inputs[0], options.output, warnings, out);
    } catch (const ToolError&) {
      PrintWarnings(warnings, err);
      throw;
    }
    CheckF4Name(options.output, warnings);
    PrintWarnings(warnings, err);
    return 0;
  });
}

}  // namespace lobemap::tools
