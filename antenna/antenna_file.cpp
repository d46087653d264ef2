#include "antenna/antenna_file.h"

#include <string>

#include "model/checked_math.h"
#include "model/field_db.h"
#include "console/file_channel.h"
#include "model/number_format.h"

namespace lobemap {

namespace {

// The item that ends the free text of a file and starts its vertical section.
constexpr const char* kMarker = "VERTICAL";

}  // namespace

void ReadAntennaFile(ProgramState& state, Console& console, std::string_view file_name,
                     int antenna) {
  FileChannel& file = console.file();
  std::string& name = antenna == 1 ? state.ant1_name : state.ant2_name;
  AzimuthArray& field = antenna == 1 ? state.ant1_field : state.ant2_field;

  file.OpenForRead(file_name);
  if (!file.AtEndOfFile()) name = file.ReadItemText();
  for (std::size_t n = 0; n <= 36; ++n) {
    if (!file.AtEndOfFile()) {
      const float d = ToSingle(file.ReadItemNumber());
      field[10 * n] = DbToField(d);
    }
  }
  if (antenna != 1) {
    file.CloseFile();
    return;
  }

  // Free text up to the marker; a file without one is read to its end.
  std::string text;
  while (text != kMarker) {
    if (!file.AtEndOfFile()) text = file.ReadItemText();
    if (file.AtEndOfFile()) text = kMarker;
  }

  // The test after the read stores 0 for the sample that ends the file, as for every one after.
  for (std::size_t n = 0; n <= 44; ++n) {
    if (!file.AtEndOfFile()) {
      const std::string item = file.ReadItemText();
      state.vert_field[10 * n] = ToSingle(ParseNumber(item));
    }
    if (file.AtEndOfFile()) state.vert_field[10 * n] = 0;
  }
  file.CloseFile();
}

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
  if (line.find(kMarker) != std::string::npos) {
    for (char& c : line) {
      if (c == ',') c = ';';
      if (c == '"') c = '\'';
    }
  }
  return line;
}

}  // namespace

void WriteAntennaFile(const ProgramState& state, Console& console, std::string_view file_name,
                      std::string_view description) {
  FileChannel& file = console.file();
  file.OpenForWrite(file_name);
  file.WriteLine(DescriptionLine(description));

  // An entry of 0 or below has no dB figure and repeats the one before it.
  float g = 0;
  for (std::size_t i = 0; i <= 360; i += 10) {
    if (state.result_field[i] > 0.0f) g = FieldToDb(state.result_field[i]);
    file.WriteUsing("####.##", g);
    file.WriteLine("");
  }
  file.WriteLine("");
  file.WriteLine("");

  // Header lines for the reader of the file: a 10-character label, then the value.
  const auto text_line = [&file](std::string_view label, std::string_view text) {
    file.WriteText(label);
    file.WriteLine(text);
  };
  const auto number_line = [&file](std::string_view label, float value) {
    file.WriteText(label);
    file.WriteNumber(value);
    file.WriteLine("");
  };
  text_line("Antenna 1:", HeaderName(state.ant1_name));
  number_line("Azimuth 1:", state.azimuth1);
  number_line("Tilt deg :", state.tilt_deg);
  text_line("Antenna 2:", HeaderName(state.ant2_name));
  number_line("Azimuth 2:", state.azimuth2);
  number_line("Spacing  :", state.spacing_deg);
  number_line("Delay    :", state.phase1_deg);
  file.CloseFile();
}

}  // namespace lobemap
