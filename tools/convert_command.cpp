#include "tools/convert_command.h"

#include <filesystem>
#include <iostream>
#include <optional>

#include "frontend/cli/standard_stream.h"
#include "model/program_error.h"
#include "tools/convert_options.h"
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

// What messages and comments call a file: its name, or standard input for "-".
std::string Shown(const std::string& path) {
  return cli::IsStandardStream(path) ? "standard input" : path;
}

std::string ProgramErrorMessage(const std::string& path, const ProgramError& e) {
  const int number = static_cast<int>(e.number());
  return path + ": file error " + std::to_string(number) + " (" + ErrorMeaning(number) + ")";
}

}  // namespace

MsiPattern ReadPattern(const std::string& path, std::istream& in) {
  std::string text;
  if (cli::IsStandardStream(path)) {
    try {
      text = cli::ReadInput(path, in);
    } catch (const std::runtime_error& e) {
      throw ToolError(kExitFailure, e.what());
    }
  } else {
    text = ReadWholeFile(path);
  }
  try {
    return ParseMsi(text, Shown(path));
  } catch (const MsiError& e) {
    throw ToolError(kExitBadInput, e.what());
  }
}

MsiPattern ReadPattern(const std::string& path) {
  return ReadPattern(path, std::cin);
}

namespace {

std::string BaseName(const std::string& path) {
  return std::filesystem::path(Shown(path)).filename().string();
}

void MsiToAntenna(const ConvertOptions& options, std::istream& in, std::ostream& out) {
  if (!options.vertical_from.empty()) {
    throw ToolError(kExitBadInput, "--vertical-from is for an antenna file turned into a pattern");
  }
  const MsiPattern pattern = ReadPattern(options.input, in);
  const AntennaFigures figures = AntennaFromMsi(pattern, options.unit, BaseName(options.input));
  cli::OutputPath output(options.output, out);
  try {
    WriteAntennaFigures(figures, std::filesystem::absolute(output.path()).string());
  } catch (const ProgramError& e) {
    throw ToolError(kExitFailure, ProgramErrorMessage(options.output, e));
  }
  output.Finish();
}

}  // namespace

LoadedAntenna LoadAntenna(const std::string& path, std::istream& in) {
  const cli::InputPath input(path, in);
  if (!std::filesystem::is_regular_file(input.path())) {
    throw ToolError(kExitFailure, path + ": no such file");
  }
  try {
    return LoadAntennaFile(input.path());
  } catch (const ProgramError& e) {
    throw ToolError(e.number() == kInputPastEnd ? kExitBadInput : kExitFailure,
                    ProgramErrorMessage(Shown(path), e));
  } catch (const ToolError& e) {
    // The message names the temporary file that held standard input.
    std::string message = e.what();
    if (message.rfind(input.path(), 0) == 0) message.replace(0, input.path().size(), Shown(path));
    throw ToolError(e.status(), message);
  }
}

LoadedAntenna LoadAntenna(const std::string& path) {
  return LoadAntenna(path, std::cin);
}

namespace {

void AntennaToMsi(const ConvertOptions& options, std::istream& in, std::ostream& out) {
  const LoadedAntenna antenna = LoadAntenna(options.input, in);
  std::optional<VerticalFigures> vertical = antenna.vertical;
  std::optional<MsiPattern> vertical_pattern;
  if (!vertical && !options.vertical_from.empty()) {
    switch (KindOfPath(options.vertical_from)) {
      case PatternFileKind::kAntenna:
        vertical = LoadAntenna(options.vertical_from, in).vertical;
        if (!vertical) {
          throw ToolError(kExitBadInput, options.vertical_from + ": has no vertical section");
        }
        break;
      case PatternFileKind::kMsi:
        vertical_pattern = ReadPattern(options.vertical_from, in);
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
  if (cli::IsStandardStream(options.output)) {
    out << FormatMsi(pattern) << std::flush;
  } else {
    WriteWholeFile(options.output, FormatMsi(pattern));
  }
}

}  // namespace

PatternFileKind KindOfPath(const std::string& path) {
  const std::string ext = LowerExtension(path);
  if (ext == ".msi" || ext == ".pln") return PatternFileKind::kMsi;
  if (ext == ".ant") return PatternFileKind::kAntenna;
  return PatternFileKind::kOther;
}

void ConvertPatternFile(const ConvertOptions& options, std::istream& in, std::ostream& out) {
  if (options.from == PatternFileKind::kMsi) {
    MsiToAntenna(options, in, out);
  } else {
    AntennaToMsi(options, in, out);
  }
}

int RunConvert(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return RunTool("lobemap-convert", args, err, [&] {
    ConvertOptions options;
    if (const std::optional<int> done = ParseConvertArguments(args, options, out)) return *done;
    ConvertPatternFile(options, std::cin, out);
    return 0;
  });
}

}  // namespace lobemap::tools
