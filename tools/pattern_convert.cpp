#include "tools/pattern_convert.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "console/code_page.h"
#include "console/file_channel.h"
#include "model/antenna_pattern.h"
#include "model/orientation.h"
#include "model/program_error.h"
#include "tools/tool_error.h"

namespace lobemap::tools {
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

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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

LoadedAntenna LoadAntennaFile(const std::string& path) {
  const std::string text = FileText(path);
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
  AddWarnings(file, conversion.warnings, warnings);
  return AntennaFileText(conversion.figures);
}

}  // namespace lobemap::tools
