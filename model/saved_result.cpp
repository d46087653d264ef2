#include "model/saved_result.h"

#include "model/antenna_pattern.h"
#include "model/field_db.h"
#include "model/number_format.h"

namespace lobemap {

namespace {

// A name in a header line is free text that the reader skips up to the marker. A name read from
// a quoted item may hold line ends and commas, and with them the marker as an item of its own;
// the reader would then take the rest of the header for vertical figures. Such a name is written
// on one line (its line ends as blanks), and one that holds the marker word also with its commas
// and double quotes as semicolons and apostrophes, so that no header line reads as the marker.
std::string HeaderName(std::string_view name) {
  std::string line(name);
  for (char& c : line) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  if (line.find(kVerticalMarker) != std::string::npos) {
    for (char& c : line) {
      if (c == ',') c = ';';
      if (c == '"') c = '\'';
    }
  }
  return line;
}

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

std::string DescriptionLine(std::string_view description) {
  // The reader ends a name at a comma and runs a name that starts with a double quote to the
  // next one; either would cut the description short and push the rest of the line into the
  // gain figures. Such a description is written between double quotes (its own double quotes
  // turned into apostrophes), so that it loads again whole and the figures stay in place.
  const std::size_t first = description.find_first_not_of(" \t");
  const bool reads_whole = description.find(',') == std::string_view::npos &&
                           (first == std::string_view::npos || description[first] != '"');
  if (reads_whole) return std::string(description);
  std::string quoted = "\"";
  for (char c : description) quoted += c == '"' ? '\'' : c;
  quoted += '"';
  return quoted;
}

std::string SavedResultBytes(const SavedResult& result) {
  std::string file = DescriptionLine(result.description);
  file += kLineEnd;

  float g = 0;
  for (std::size_t i = 0; i <= 360; i += 10) {
    if (result.field[i] > 0.0f) g = FieldToDb(result.field[i]);
    file += FigureLine(g);
  }
  file += kLineEnd;
  file += kLineEnd;

  // Header lines for the reader of the file: a 10-character label, then the value.
  const auto text_line = [&file](std::string_view label, std::string_view text) {
    file += label;
    file += text;
    file += kLineEnd;
  };
  const auto number_line = [&file](std::string_view label, float value) {
    file += label;
    file += FormatFree(value) + " ";
    file += kLineEnd;
  };
  text_line("Antenna 1:", HeaderName(result.ant1_name));
  number_line("Azimuth 1:", result.azimuth1);
  number_line("Tilt deg :", result.tilt_deg);
  text_line("Antenna 2:", HeaderName(result.ant2_name));
  number_line("Azimuth 2:", result.azimuth2);
  number_line("Spacing  :", result.spacing_deg);
  number_line("Delay    :", result.delay_deg);
  return file;
}

}  // namespace lobemap
