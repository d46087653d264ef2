#include "tools/pattern_convert.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "console/code_page.h"
#include "console/file_channel.h"
#include "model/antenna_pattern.h"
#include "model/field_db.h"
#include "model/orientation.h"
#include "model/vertical_trace.h"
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

std::string FormatDb(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
  return buffer;
}

constexpr std::string_view kGainNote = "Gain     : ";

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The unit of the gain note that AntennaFromMsi writes before the marker.
std::optional<GainUnit> NotedUnit(const std::string& text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    auto end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line == "VERTICAL") break;
    if (line.substr(0, kGainNote.size()) != kGainNote) continue;
    if (line.ends_with(" dBi")) return GainUnit::kDbi;
    if (line.ends_with(" dBd")) return GainUnit::kDbd;
  }
  return std::nullopt;
}

int CountLines(const std::string& text) {
  int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  if (!text.empty() && text.back() != '\n') ++lines;
  return lines;
}

}  // namespace

float VerticalAngleOfFigure(int n) {
  const int below = n - kVerticalAbove;
  return static_cast<float>(below < 0 ? below + 360 : below);
}

AntennaFigures AntennaFromMsi(const MsiPattern& pattern, std::optional<GainUnit> unit,
                              const std::string& source_name) {
  const GainUnit to = unit.value_or(pattern.gain_unit);
  const float gain = ConvertGain(pattern.gain, pattern.gain_unit, to);
  AntennaFigures figures;
  figures.name = ItemSafe(pattern.name);
  for (std::size_t n = 0; n < figures.horizontal.size(); ++n) {
    const float angle = static_cast<float>((10 * n) % 360);
    figures.horizontal[n] = gain - SampleAt(pattern.horizontal, angle);
  }
  if (!pattern.vertical.empty()) {
    VerticalFigures vertical{};
    for (std::size_t n = 0; n < vertical.size(); ++n) {
      vertical[n] = gain - SampleAt(pattern.vertical, VerticalAngleOfFigure(static_cast<int>(n)));
    }
    figures.vertical = vertical;
  }
  figures.notes.push_back(ItemSafe("Converted from " + source_name));
  if (!pattern.make.empty()) figures.notes.push_back(ItemSafe("Make     : " + pattern.make));
  if (!pattern.frequency.empty()) {
    figures.notes.push_back(ItemSafe("Frequency: " + pattern.frequency));
  }
  figures.notes.push_back(
      ItemSafe(std::string(kGainNote) + FormatDb(gain) + " " + std::string(GainUnitName(to))));
  if (!pattern.tilt.empty()) figures.notes.push_back(ItemSafe("Tilt     : " + pattern.tilt));
  for (const std::string& comment : pattern.comments) {
    figures.notes.push_back(ItemSafe("Comment  : " + comment));
  }
  return figures;
}

void WriteAntennaFigures(const AntennaFigures& figures, const std::string& path) {
  FileChannel file;
  file.OpenForWrite(path);
  file.WriteLine(figures.name);
  for (float gain : figures.horizontal) {
    file.WriteUsing("####.##", gain);
    file.WriteLine("");
  }
  for (const std::string& note : figures.notes) file.WriteLine(note);
  if (figures.vertical) {
    file.WriteLine("VERTICAL");
    for (float gain : *figures.vertical) {
      file.WriteUsing("####.##", gain);
      file.WriteLine("");
    }
    // The reader takes the figure that ends the file as 0 dB; a last line keeps the 45th.
    file.WriteLine("END");
  }
  file.CloseFile();
}

LoadedAntenna LoadAntennaFile(const std::string& path) {
  const std::string text = FileText(path);
  const Pattern pattern = ReadPattern(text, PatternParts::kHorizontalAndVertical);
  if (pattern.horizontal.size() < kHorizontalFigures) {
    throw ToolError(kExitBadInput, path + ":" + std::to_string(CountLines(text)) +
                                       ": the file ends after " +
                                       std::to_string(pattern.horizontal.size()) +
                                       " of the 37 horizontal figures");
  }
  LoadedAntenna antenna;
  antenna.name = pattern.name.value_or("");
  ApplyHorizontal(pattern, antenna.field);
  // Antenna 1 keeps the figure for 0 degrees at both ends of the circle.
  antenna.field[360] = antenna.field[0];
  InterpolateHorizontal(antenna.field);
  const VerticalFigures& vertical = *pattern.vertical;
  if (std::any_of(vertical.begin(), vertical.end(), [](float v) { return v != 0.0f; })) {
    antenna.vertical = vertical;
  }
  antenna.noted_unit = NotedUnit(text);
  return antenna;
}

MsiPattern MsiFromAntenna(const LoadedAntenna& antenna,
                          const std::optional<VerticalFigures>& vertical,
                          std::optional<GainUnit> unit, const std::string& source_name) {
  MsiPattern pattern;
  pattern.name = Cp437ToUtf8(antenna.name);
  pattern.comments.push_back("Converted from " + source_name);
  const std::optional<GainUnit> to = unit ? unit : antenna.noted_unit;
  if (to) {
    pattern.gain_unit = *to;
    pattern.gain_unit_given = true;
  }
  std::array<float, 360> gains{};
  for (std::size_t d = 0; d < gains.size(); ++d) gains[d] = FieldToDb(antenna.field[d]);
  pattern.gain = *std::max_element(gains.begin(), gains.end());
  for (std::size_t d = 0; d < gains.size(); ++d) {
    pattern.horizontal.push_back({static_cast<float>(d), pattern.gain - gains[d]});
  }
  if (antenna.noted_unit && to) pattern.gain = ConvertGain(pattern.gain, *antenna.noted_unit, *to);
  if (vertical) {
    // Beyond the figures the level is the program's floor, 90 dB below the horizon figure.
    const float floor = (*vertical)[kVerticalAbove] + kVerticalFloorDb;
    std::array<float, 360> levels;
    levels.fill(floor);
    for (std::size_t n = 0; n < vertical->size(); ++n) {
      levels[static_cast<std::size_t>(VerticalAngleOfFigure(static_cast<int>(n)))] = (*vertical)[n];
    }
    const float top = *std::max_element(levels.begin(), levels.end());
    for (std::size_t d = 0; d < levels.size(); ++d) {
      pattern.vertical.push_back({static_cast<float>(d), top - levels[d]});
    }
  }
  return pattern;
}

}  // namespace lobemap::tools
