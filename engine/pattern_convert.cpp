#include "engine/pattern_convert.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "engine/antenna_check.h"
#include "engine/output_file.h"
#include "engine/tool_error.h"
#include "files/file_channel.h"
#include "files/standard_stream.h"
#include "model/antenna_pattern.h"
#include "model/code_page.h"
#include "model/figure_format.h"
#include "model/number_format.h"
#include "model/orientation.h"
#include "model/program_error.h"

namespace lobemap::engine {
namespace {

// A text as the antenna file's item reader takes it whole: a comma would end the item and a
// leading double quote would run on to the next one, so they are replaced; control characters
// (a Ctrl-Z would end the file) become blanks.
std::string ItemSafe(std::string_view utf8) {
  std::string text = Utf8ToCp437(utf8);
  for (char& c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (c == ',') c = ';';
    if (c == '"') c = '\'';
    if (code < 32 || code == 127) c = ' ';
  }
  return text;
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    auto end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

// The free text of an antenna file: its lines after the name up to the marker, in UTF-8.
std::vector<std::string> FreeText(const std::vector<std::string>& lines) {
  std::vector<std::string> notes;
  for (std::size_t n = 1; n < lines.size() && lines[n] != kVerticalMarker; ++n) {
    notes.push_back(Cp437ToUtf8(lines[n]));
  }
  return notes;
}

}  // namespace

PatternFileKind KindOfPath(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  for (char& c : ext) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (ext == ".msi" || ext == ".pln") return PatternFileKind::kMsi;
  if (ext == ".ant") return PatternFileKind::kAntenna;
  return PatternFileKind::kOther;
}

std::string AntennaFileText(const AntennaFigures& figures) {
  std::string text;
  auto line = [&text](std::string_view s) {
    text += s;
    text += "\r\n";
  };
  line(ItemSafe(figures.name));
  for (float gain : figures.horizontal) text += FigureLine(gain);
  for (const std::string& note : figures.notes) line(ItemSafe(note));
  if (figures.vertical) {
    line(kVerticalMarker);
    for (float gain : *figures.vertical) text += FigureLine(gain);
    // The reader takes the figure that ends the file as 0 dB; a last line keeps the 45th.
    line("END");
  }
  return text;
}

void WriteAntennaFigures(const AntennaFigures& figures, const std::string& path) {
  FileChannel file;
  file.OpenForWrite(path);
  file.WriteText(AntennaFileText(figures));
  file.CloseFile();
}

std::optional<GainUnit> NotedUnitOf(const std::string& antenna_bytes) {
  return NotedUnit(FreeText(LinesOf(antenna_bytes)));
}

LoadedAntenna LoadAntennaFile(const std::string& path) {
  const std::string text = ReadWholeFile(path);
  const std::vector<std::string> lines = LinesOf(text);
  ItemReader reader(text);
  Pattern pattern;
  try {
    pattern = ReadPattern(reader, PatternParts::kHorizontalAndVertical);
  } catch (const ProgramError& e) {
    // The program's own error, at the line of the item that raised it.
    const int number = static_cast<int>(e.number());
    throw ToolError(kExitFailure, path + ":" + std::to_string(reader.item_line()) +
                                      ": file error " + std::to_string(number) + " (" +
                                      ErrorMeaning(number) + ")");
  }
  if (pattern.horizontal.size() < kHorizontalFigures) {
    throw ToolError(kExitBadInput, path + ":" + std::to_string(lines.size()) +
                                       ": the file ends after " +
                                       std::to_string(pattern.horizontal.size()) +
                                       " of the 37 horizontal figures");
  }
  LoadedAntenna antenna;
  antenna.name = Cp437ToUtf8(pattern.name.value_or(""));
  ApplyHorizontal(pattern, antenna.field);
  // Antenna 1 keeps the figure for 0 degrees at both ends of the circle.
  antenna.field[360] = antenna.field[0];
  InterpolateHorizontal(antenna.field);
  const VerticalFigures& vertical = *pattern.vertical;
  if (std::any_of(vertical.begin(), vertical.end(), [](float v) { return v != 0.0f; })) {
    antenna.vertical = vertical;
  }
  antenna.notes = FreeText(lines);
  return antenna;
}

void AddWarnings(const std::string& file, const std::vector<std::string>& found,
                 std::vector<std::string>& warnings) {
  for (const std::string& w : found) warnings.push_back(file + ": warning: " + w);
}

namespace {

// Whether the antenna file's figure picture holds the figure (it shows an overflow with %).
bool Fits(float figure) {
  return FormatUsing("####.##", figure).front() != '%';
}

float AroundTheCircle(float a, float b) {
  const float d = std::fabs(a - b);
  return std::min(d, 360 - d);
}

// The row that leads to a figure out of range at `angle`: of the rows whose own figure is out
// of range, the nearest (the figure lies between two rows, one of which must be out of range).
const PatternSample& CulpritRow(const std::vector<PatternSample>& block, float gain, float angle) {
  const PatternSample* best = &block.front();
  bool best_out = false;
  for (const PatternSample& row : block) {
    const bool out = !Fits(gain - row.value);
    if ((out && !best_out) || (out == best_out && AroundTheCircle(row.angle, angle) <
                                                      AroundTheCircle(best->angle, angle))) {
      best = &row;
      best_out = out;
    }
  }
  return *best;
}

// `angle_of` gives the direction of a figure in the block's angles; `name_of` names the figure
// in the message ("the horizontal figure at 10 degrees").
void CheckBlock(const float* figures, std::size_t count, float (*angle_of)(std::size_t),
                std::string (*name_of)(std::size_t), const std::vector<PatternSample>& block,
                float gain, const std::string& path) {
  for (std::size_t n = 0; n < count; ++n) {
    if (Fits(figures[n])) continue;
    const PatternSample& row = CulpritRow(block, gain, angle_of(n));
    const std::string figure = PlainNumber(static_cast<double>(figures[n]));
    throw ToolError(kExitBadInput, path + ":" + std::to_string(row.line) + ": " + name_of(n) +
                                       " comes to " + figure +
                                       " dB, outside what an antenna file holds (-999.99 to "
                                       "9999.99)");
  }
}

}  // namespace

void CheckFiguresFit(const AntennaFigures& figures, const MsiPattern& pattern,
                     const std::string& path) {
  // The figures' gain: the figure at an angle plus the pattern's attenuation there.
  const float gain = figures.horizontal[0] + SampleAt(pattern.horizontal, 0);
  CheckBlock(
      figures.horizontal.data(), figures.horizontal.size(),
      [](std::size_t n) { return static_cast<float>((10 * n) % 360); },
      [](std::size_t n) {
        return "the horizontal figure at " + std::to_string((10 * n) % 360) + " degrees";
      },
      pattern.horizontal, gain, path);
  if (figures.vertical && !pattern.vertical.empty()) {
    CheckBlock(
        figures.vertical->data(), figures.vertical->size(),
        [](std::size_t n) {
          const float below = static_cast<float>(n) - static_cast<float>(kVerticalAbove);
          return below < 0 ? below + 360 : below;
        },
        [](std::size_t n) {
          return "the vertical figure " + std::to_string(n + 1) + " of " +
                 std::to_string(kVerticalFigures);
        },
        pattern.vertical, gain, path);
  }
}

std::string AntennaFileFromPattern(std::string_view bytes, const std::string& file,
                                   const ConvertSettings& settings,
                                   std::vector<std::string>& warnings) {
  MsiPattern pattern;
  try {
    pattern = ParseMsi(bytes, file);
  } catch (const MsiError& e) {
    throw ToolError(kExitBadInput, e.what());
  }
  const AntennaConversion conversion =
      AntennaFromMsi(pattern, settings, std::filesystem::path(file).filename().string());
  CheckFiguresFit(conversion.figures, pattern, file);
  AddWarnings(file, conversion.warnings, warnings);
  return AntennaFileText(conversion.figures);
}

std::string Shown(const std::string& path) {
  return IsStandardStream(path) ? "standard input" : path;
}

namespace {

std::string ProgramErrorMessage(const std::string& path, const ProgramError& e) {
  return FileErrorMessage(path, static_cast<int>(e.number()));
}

}  // namespace

MsiPattern ReadPattern(const std::string& path) {
  std::string text;
  if (IsStandardStream(path)) {
    try {
      text = ReadInput(path, std::cin);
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

LoadedAntenna LoadAntenna(const std::string& path) {
  const InputPath input(path, std::cin);
  if (!IsStandardStream(path)) CheckInputFile(path);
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

std::string AntennaFileBytes(const std::string& path, const ConvertSettings& settings,
                             std::vector<std::string>& warnings) {
  CheckInputFile(path);  // "no such file", "is a FIFO, not a regular file", ...
  if (KindOfPath(path) == PatternFileKind::kMsi) {
    return AntennaFileFromPattern(ReadWholeFile(path), path, settings, warnings);
  }
  std::string bytes = ReadWholeFile(path);
  CheckAntennaFigures(path, bytes);
  return bytes;
}

}  // namespace lobemap::engine
