#include "tools/convert_command.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <ostream>
#include <set>

#include "engine/f4_name.h"
#include "engine/output_file.h"
#include "engine/pattern_convert.h"
#include "files/standard_stream.h"
#include "model/msi_words.h"
#include "model/msi_writer.h"
#include "model/program_error.h"
#include "model/source_note.h"
#include "model/text_functions.h"
#include "tools/convert_options.h"
#include "tools/run_tool.h"
#include "tools/source_identity.h"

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
                  const std::string& source, const std::string& output,
                  std::vector<std::string>& warnings, std::ostream& out) {
  if (!options.vertical_from.empty()) {
    throw ToolError(kExitBadInput, "--vertical-from is for an antenna file turned into a pattern");
  }
  const MsiPattern pattern = ReadPattern(input);
  const AntennaConversion conversion = AntennaFromMsi(pattern, options.settings, source);
  CheckFiguresFit(conversion.figures, pattern, input);
  AddWarnings(Shown(input), conversion.warnings, warnings);
  if (IsStandardStream(output)) {
    // Straight to standard output: a temporary file would be synced to the disk twice first.
    WriteStandardOutput(out, AntennaFileText(conversion.figures));
    return;
  }
  try {
    WriteAntennaFigures(conversion.figures, fs::absolute(output).string());
  } catch (const ProgramError& e) {
    throw ToolError(kExitFailure, FileErrorMessage(output, static_cast<int>(e.number())));
  }
}

void MsiToMsi(const ConvertOptions& options, const std::string& input, const std::string& source,
              const std::string& output, std::vector<std::string>& warnings, std::ostream& out) {
  if (!options.vertical_from.empty()) {
    throw ToolError(kExitBadInput, "--vertical-from is for an antenna file turned into a pattern");
  }
  const PatternConversion conversion = MsiFromMsi(ReadPattern(input), options.settings, source);
  AddWarnings(Shown(input), conversion.warnings, warnings);
  WriteOutput(output, PatternText(options, conversion.pattern), out);
}

void AntennaToMsi(const ConvertOptions& options, const std::string& input,
                  const std::string& source, const std::string& output,
                  std::vector<std::string>& warnings, std::ostream& out) {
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
  PatternConversion conversion = MsiFromAntenna(antenna, vertical, options.settings.unit, source);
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
// `source` is what the converted file's note names (SourceText).
void ConvertOne(const ConvertOptions& options, const std::string& input, const std::string& source,
                const std::string& output, std::vector<std::string>& warnings, std::ostream& out) {
  if (SameFile(input, output)) {
    throw ToolError(kExitBadInput, output + ": is the input file itself; it is kept as it was");
  }
  const PatternFileKind from = options.from.value_or(KindOfPath(input));
  const PatternFileKind to = options.to.value_or(KindOfPath(output));
  if (from == PatternFileKind::kMsi && to == PatternFileKind::kAntenna) {
    MsiToAntenna(options, input, source, output, warnings, out);
  } else if (from == PatternFileKind::kMsi && to == PatternFileKind::kMsi) {
    MsiToMsi(options, input, source, output, warnings, out);
  } else if (from == PatternFileKind::kAntenna && to == PatternFileKind::kMsi) {
    AntennaToMsi(options, input, source, output, warnings, out);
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

// The source a file already in the folder was converted from, by the note of its conversion;
// none for a file that is not a conversion (someone else's file, a folder, one that does not
// read).
std::optional<NotedSource> NotedSourceOf(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  try {
    switch (KindOfPath(file.string())) {
      case PatternFileKind::kAntenna:
        // The conversion's own note stands alone on its line; a source's comment carried over
        // is "Comment  : Converted from ...".
        for (const std::string& note : LoadAntennaFile(file.string()).notes) {
          if (auto source = ReadConvertedFromNote(note)) return source;
        }
        break;
      case PatternFileKind::kMsi:
        // The conversion's own note is the first comment item of its kind.
        for (const std::string& comment :
             ParseMsi(ReadWholeFile(file.string()), file.string()).comments) {
          for (const std::string_view item : msi::CommentItemsOf(comment)) {
            if (auto source = ReadConvertedFromNote(item)) return source;
          }
        }
        break;
      case PatternFileKind::kOther:
        break;
    }
  } catch (const std::exception&) {
    // A file that does not read as its kind is not one this tool wrote.
  }
  return std::nullopt;
}

std::string ShortHash(const std::string& sha256) {
  return sha256.substr(0, 12);
}

// Chooses the names of a batch in a folder: an antenna file gets a short name that F4 loads,
// a pattern its source's stem; no two files of the batch share a name. A file already in the
// folder is replaced when it was converted from the same source (the same canonical path and
// the same bytes); one converted from another source is passed over for the next free name.
// With --force the file of the source's path is replaced whatever bytes it was made from, and
// a source without one replaces the first conversion of another source in its way; a file
// that is no conversion is never replaced. A note from an older converter that names the
// source's bare name alone counts as the same source only while no other file of the batch
// has that name.
class FolderNaming {
 public:
  FolderNaming(fs::path dir, const std::vector<std::string>& inputs, bool force)
      : dir_(std::move(dir)), existing_(FolderNames(dir_)), force_(force) {
    for (const std::string& input : inputs) ++bare_names_[BaseName(input)];
  }

  // The file for `input`; a file of another source passed over or replaced is said so in
  // `warnings`.
  fs::path For(const std::string& input, const SourceIdentity& identity,
               std::vector<std::string>& warnings) {
    std::optional<std::string> other;  // the first name held by another source's conversion
    std::string name = FreeOrOwnName(input, identity, other);
    const bool own = existing_.count(Upper(name)) != 0;
    if (own && Noted(Upper(name))->identity && Noted(Upper(name))->identity != identity) {
      warnings.push_back(input + ": warning: replaces " + (dir_ / name).string() + ", which held " +
                         Describe(*Noted(Upper(name)), identity) + " (--force)");
    } else if (!own && other && force_) {
      // --force: the first name that is free or holds any conversion.
      name = FirstName(
          input, [&](const std::string& candidate) { return IsTakenEvenForced(Upper(candidate)); });
      if (existing_.count(Upper(name)) != 0) {
        warnings.push_back(input + ": warning: replaces " + (dir_ / name).string() +
                           ", which held " + Describe(*Noted(Upper(name)), identity) +
                           " (--force)");
      }
    } else if (!own && other) {
      const std::string kept = (dir_ / existing_.at(*other).filename()).string();
      warnings.push_back(input + ": warning: " + kept + " holds " +
                         Describe(*Noted(*other), identity) + " and is kept; written as " +
                         (dir_ / name).string() + " (--force replaces " + kept + ")");
    }
    chosen_.insert(Upper(name));
    return dir_ / name;
  }

 private:
  // Whether the conversion noted in a file of the folder is of this very source. With --force
  // the source's own file is the one of its path, whatever bytes it had.
  bool IsSameSource(const NotedSource& noted, const SourceIdentity& identity,
                    const std::string& base) {
    if (noted.identity) {
      return noted.identity->path == identity.path &&
             (force_ || noted.identity->sha256 == identity.sha256);
    }
    return noted.name == base && bare_names_[base] == 1;
  }

  // The first name that is free or holds this very source, as a batch run again finds its own
  // files; `other` is set to the first name on the way held by another source's conversion.
  std::string FreeOrOwnName(const std::string& input, const SourceIdentity& identity,
                            std::optional<std::string>& other) {
    const std::string base = BaseName(input);
    return FirstName(input, [&](const std::string& candidate) {
      const std::string key = Upper(candidate);
      if (chosen_.count(key) != 0) return true;
      const std::optional<NotedSource>& noted = Noted(key);
      if (!existing_.count(key)) return false;
      if (noted && IsSameSource(*noted, identity, base)) return false;
      if (noted && !other) other = key;
      return true;
    });
  }

  // Whether a name (in capitals) is taken even with --force: chosen for the batch already, or
  // a file of the folder that is no conversion.
  bool IsTakenEvenForced(const std::string& key) {
    if (chosen_.count(key) != 0) return true;
    return existing_.count(key) != 0 && !Noted(key);
  }

  // The names tried for a file, in order, until `taken` holds one no more.
  static std::string FirstName(const std::string& input,
                               const std::function<bool(const std::string&)>& taken) {
    const fs::path source(input);
    if (KindOfPath(input) == PatternFileKind::kAntenna) {
      const std::string stem = source.stem().string();
      std::string name = stem + ".msi";
      for (int n = 2; taken(name); ++n) name = stem + "-" + std::to_string(n) + ".msi";
      return name;
    }
    return ShortName(source.stem().string(), ".ANT", taken);
  }

  // The note of a file in the folder, read once.
  const std::optional<NotedSource>& Noted(const std::string& key) {
    const auto cached = noted_.find(key);
    if (cached != noted_.end()) return cached->second;
    const auto found = existing_.find(key);
    return noted_[key] = found == existing_.end() ? std::nullopt : NotedSourceOf(found->second);
  }

  // What a file holds, told apart from this source: "the conversion of another file, /a/P.msi".
  std::string Describe(const NotedSource& noted, const SourceIdentity& identity) const {
    if (!noted.identity) {
      const auto batch = bare_names_.find(noted.name);
      if (batch == bare_names_.end()) return "the conversion of another file, " + noted.name;
      return "a conversion of a file named " + noted.name +
             " by an earlier lobemap-convert, which did not note which one (" +
             std::to_string(batch->second) + " files of this batch have that name)";
    }
    if (noted.identity->path == identity.path) {
      return "the conversion of " + identity.path + " as it was before (SHA-256 " +
             ShortHash(noted.identity->sha256) + "..., now " + ShortHash(identity.sha256) + "...)";
    }
    return "the conversion of another file, " + noted.identity->path;
  }

  fs::path dir_;
  std::map<std::string, fs::path> existing_;
  bool force_;
  std::map<std::string, int> bare_names_;  // the inputs' bare names, and how many have each
  std::map<std::string, std::optional<NotedSource>> noted_;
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
  FolderNaming naming(dir, options.inputs, options.force);
  int status = 0;
  int failed = 0;
  for (const std::string& input : options.inputs) {
    std::vector<std::string> warnings;
    try {
      if (KindOfPath(input) == PatternFileKind::kOther) {
        throw ToolError(kExitBadInput, input + ": not a pattern (.msi, .pln) or an antenna file");
      }
      const SourceIdentity identity = IdentifySource(input);
      const std::string output = naming.For(input, identity, warnings).string();
      ConvertOne(options, input, SourceText(BaseName(input), identity), output, warnings, out);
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
      ConvertOne(options, options.inputs[0], BaseName(options.inputs[0]), options.output, warnings,
                 out);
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
