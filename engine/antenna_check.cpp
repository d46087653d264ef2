/*
 * Looks at an antenna file's bytes in two independent ways, changing nothing. The first splits
 * them into lines and commas itself, so that it can name the line of a bad figure, and throws. The
 * second walks the items through ItemReader, as the program does, counts the figures present and
 * returns a warning instead of failing.
 */
#include "engine/antenna_check.h"

#include <cstddef>
#include <vector>

#include "engine/pattern_convert.h"
#include "engine/tool_error.h"
#include "model/antenna_pattern.h"
#include "model/item_reader.h"
#include "model/number_format.h"
#include "model/program_error.h"
#include "model/text_functions.h"

namespace lobemap::engine {
namespace {

// The lines of the text up to a Ctrl-Z; a line end is CR LF, a lone LF or a lone CR.
std::vector<std::string_view> Lines(std::string_view text) {
  // Without a Ctrl-Z, find gives npos and substr keeps the whole text.
  text = text.substr(0, text.find('\x1A'));
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    // CR LF is taken as one end; counted as two it would add an empty line and shift the line
    // numbers in the message.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::string Quoted(std::string_view line) {
  constexpr std::size_t kShown = 40;
  std::string shown = Trim(line);
  // A trimmed line of 41 characters shows its first 40 and then the dots.
  if (shown.size() > kShown) shown = shown.substr(0, kShown) + "...";
  return "(\"" + shown + "\")";
}

}  // namespace

void CheckAntennaFigures(const std::string& path, std::string_view bytes) {
  const std::vector<std::string_view> lines = Lines(bytes);
  // A comma or quote in the name line means that items and lines no longer match up, so the
  // figures cannot be located by line.
  if (lines.empty() || lines[0].find_first_of(",\"") != std::string_view::npos) return;
  std::size_t figures = 0;
  for (std::size_t n = 1; n < lines.size() && figures < kHorizontalFigures; ++n) {
    const std::string_view line = lines[n];
    if (line.find('"') != std::string_view::npos) return;
    std::size_t start = 0;
    while (figures < kHorizontalFigures) {
      const std::size_t comma = line.find(',', start);
      // On the last item comma is npos, and substr cuts the oversized count at the line's end.
      const std::string_view item = line.substr(start, comma - start);
      if (!IsWholeNumber(item)) {
        std::string message = path + ": not an antenna file: line " + std::to_string(n + 1) + " " +
                              Quoted(line) + " is not a number";
        if (KindOfPath(path) == PatternFileKind::kMsi) {
          message += " (a planning-tool pattern: lobemap-convert makes an antenna file of it)";
        }
        throw ToolError(kExitBadInput, message);
      }
      ++figures;
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
  }
}

std::optional<std::string> AntennaEndsEarly(const std::string& path, std::string_view bytes,
                                            PatternParts parts) {
  const std::string start = path + ": warning: ";
  const auto short_of = [&](std::size_t held, std::size_t all, const char* what) {
    return start + "the file ends after " + std::to_string(held) + " of its " +
           std::to_string(all) + " " + what + " figures; the program keeps its values from before" +
           " for the other " + std::to_string(all - held);
  };
  try {
    ItemReader file(bytes);
    if (file.AtEndOfFile()) {
      return start + "the file is empty; the program keeps its values from before for all " +
             std::to_string(kHorizontalFigures) + " horizontal figures";
    }
    file.ReadItemText();  // the name
    std::size_t held = 0;
    // The end is tested before each read, so held is the number of figures really present.
    for (; held < kHorizontalFigures && !file.AtEndOfFile(); ++held) file.ReadItemNumber();
    if (held < kHorizontalFigures) return short_of(held, kHorizontalFigures, "horizontal");
    if (parts == PatternParts::kHorizontal) return std::nullopt;
    // Notes up to the marker; without one the file has no vertical section, as it may.
    while (!file.AtEndOfFile()) {
      // Items before the marker are passed over one by one, however many there are.
      if (file.ReadItemText() != kVerticalMarker) continue;
      held = 0;
      // Read as text, because only their count matters here: 40 held of 45 leaves 5 to warn about.
      for (; held < kVerticalFigures && !file.AtEndOfFile(); ++held) file.ReadItemText();
      if (held < kVerticalFigures) return short_of(held, kVerticalFigures, "vertical");
      return std::nullopt;
    }
  } catch (const ProgramError&) {
    // The program's reader says what is wrong.
  }
  // Reached when there is no vertical marker, and when the reader raised an error.
  return std::nullopt;
}

}  // namespace lobemap::engine
