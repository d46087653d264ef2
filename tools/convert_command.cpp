#include "tools/convert_command.h"

#include <filesystem>
#include <ostream>

#include "model/program_error.h"
#include "tools/antenna_name_warning.h"
#include "tools/output_file.h"
#include "tools/pattern_convert.h"
#include "tools/tool_error.h"

namespace lobemap::tools {
namespace {

std::string LowerExtension(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  for (char& c : ext) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return ext;
}

}  // namespace

MsiPattern ReadPattern(const std::string& path) {
  try {
    return ParseMsi(ReadWholeFile(path), path);
  } catch (const MsiError& e) {
    throw ToolError(kExitBadInput, e.what());
  }
}

namespace {

std::string ProgramErrorMessage(const std::string& path, const ProgramError& e) {
  return FileErrorMessage(path, static_cast<int>(e.number()));
}

std::string BaseName(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

void MsiToAntenna(const ConvertOptions& options) {
  if (!options.vertical_from.empty()) {
    throw ToolError(kExitBadInput, "--vertical-from is for an antenna file turned into a pattern");
  }
  const MsiPattern pattern = ReadPattern(options.input);
  const AntennaFigures figures = AntennaFromMsi(pattern, options.unit, BaseName(options.input));
  CheckFiguresFit(figures, pattern, options.input);
  try {
    WriteAntennaFigures(figures, std::filesystem::absolute(options.output).string());
  } catch (const ProgramError& e) {
    throw ToolError(kExitFailure, ProgramErrorMessage(options.output, e));
  }
}

}  // namespace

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

void AntennaToMsi(const ConvertOptions& options) {
  const LoadedAntenna antenna = LoadAntenna(options.input);
  std::optional<VerticalFigures> vertical = antenna.vertical;
  std::optional<MsiPattern> vertical_pattern;
  if (!vertical && !options.vertical_from.empty()) {
    switch (KindOfPath(options.vertical_from)) {
      case PatternFileKind::kAntenna:
        vertical = LoadAntenna(options.vertical_from).vertical;
        if (!vertical) {
          throw ToolError(kExitBadInput, options.vertical_from + ": has no vertical section");
        }
        break;
      case PatternFileKind::kMsi:
        vertical_pattern = ReadPattern(options.vertical_from);
        if (vertical_pattern->vertical.empty()) {
          throw ToolError(kExitBadInput, options.vertical_from + ": has no VERTICAL block");
        }
        break;
      case PatternFileKind::kOther:
        throw ToolError(
            kExitBadInput,
            options.vertical_from + ": not an antenna file (.ANT) or a pattern (.msi, .pln)");
    }
  }
  MsiPattern pattern = MsiFromAntenna(antenna, vertical, options.unit, BaseName(options.input));
  if (vertical_pattern) pattern.vertical = vertical_pattern->vertical;
  WriteWholeFile(options.output, FormatMsi(pattern));
}

}  // namespace

PatternFileKind KindOfPath(const std::string& path) {
  const std::string ext = LowerExtension(path);
  if (ext == ".msi" || ext == ".pln") return PatternFileKind::kMsi;
  if (ext == ".ant") return PatternFileKind::kAntenna;
  return PatternFileKind::kOther;
}

ConvertOptions ParseConvertArguments(const std::vector<std::string>& args) {
  ConvertOptions options;
  std::vector<std::string> files;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--dbi" || arg == "--dbd") {
      const GainUnit unit = arg == "--dbi" ? GainUnit::kDbi : GainUnit::kDbd;
      if (options.unit && *options.unit != unit) {
        throw ToolError(kExitBadInput, "--dbi and --dbd exclude each other");
      }
      options.unit = unit;
    } else if (arg == "--vertical-from") {
      if (i + 1 == args.size()) throw ToolError(kExitBadInput, "--vertical-from needs a file");
      options.vertical_from = args[++i];
    } else if (arg.size() > 1 && arg[0] == '-') {
      throw ToolError(kExitBadInput, "unknown option " + arg);
    } else {
      files.push_back(arg);
    }
  }
  if (files.size() != 2) throw ToolError(kExitBadInput, "needs an input and an output file");
  options.input = files[0];
  options.output = files[1];
  const PatternFileKind in = KindOfPath(options.input);
  const PatternFileKind out = KindOfPath(options.output);
  const bool one_way = in == PatternFileKind::kMsi && out == PatternFileKind::kAntenna;
  const bool other_way = in == PatternFileKind::kAntenna && out == PatternFileKind::kMsi;
  if (!one_way && !other_way) {
    throw ToolError(kExitBadInput,
                    "converts .msi or .pln to .ANT, or .ANT to .msi or .pln (by the extensions)");
  }
  return options;
}

void ConvertPatternFile(const ConvertOptions& options) {
  if (KindOfPath(options.input) == PatternFileKind::kMsi) {
    MsiToAntenna(options);
  } else {
    AntennaToMsi(options);
  }
}

std::string ConvertHelp() {
  return R"(Usage: lobemap-convert IN OUT [--dbi | --dbd] [--vertical-from FILE]

Converts an antenna pattern in the planning tools' text format (.msi or .pln) into an antenna
file (.ANT) that F4 loads, or an antenna file (a loaded antenna or a saved result) into that
format. The direction follows the extensions.

  .msi/.pln -> .ANT   the name, GAIN minus the attenuation at 0, 10, ..., 360 degrees, the
                      marker VERTICAL and the 45 figures from 21 degrees above to 23 below the
                      horizon; rows missing at those angles are interpolated.
  .ANT -> .msi/.pln   HORIZONTAL 360 at one degree, filled in as the program fills it, GAIN
                      the maximum; VERTICAL 360 from the file's vertical section, or else
                      from --vertical-from, and none where there is neither.

Options:
  --dbi, --dbd          the gain unit wanted, 2.15 dB apart. Into an antenna file the figures
                        are converted to it, and the file notes its unit; from an antenna file
                        GAIN is converted from the noted unit, or, where the file notes none
                        (a saved result), the option names the unit of its figures. Without
                        either the unit stays the file's.
  --vertical-from FILE  an antenna file or a pattern whose vertical diagram is used when the
                        antenna file has none.
  --help                this text.

Exit status: 0 done, 1 a file that cannot be read or written, 2 bad arguments or a malformed
input file (the message names the file and the line). No output is left behind on failure.
)";
}

int RunConvert(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return RunTool(
      "lobemap-convert", args, ConvertHelp(),
      [&] {
        const ConvertOptions options = ParseConvertArguments(args);
        ConvertPatternFile(options);
        if (KindOfPath(options.output) == PatternFileKind::kAntenna) {
          const std::string warning = AntennaNameWarning(options.output);
          if (!warning.empty()) err << "lobemap-convert: " << warning << "\n";
        }
        return 0;
      },
      out, err);
}

}  // namespace lobemap::tools
