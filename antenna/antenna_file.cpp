#include "antenna/antenna_file.h"

#include <string>

#include "console/file_channel.h"
#include "model/saved_result.h"

namespace lobemap {

Pattern ReadAntennaPattern(Console& console, std::string_view file_name, PatternParts parts) {
  FileChannel& file = console.file();
  file.OpenForRead(file_name);
  Pattern pattern = ReadPattern(file.Text(), parts);
  file.CloseFile();
  return pattern;
}

void ReadAntennaFile(ProgramState& state, Console& console, std::string_view file_name,
                     int antenna) {
  const Pattern pattern = ReadAntennaPattern(
      console, file_name,
      antenna == 1 ? PatternParts::kHorizontalAndVertical : PatternParts::kHorizontal);
  if (pattern.name) (antenna == 1 ? state.ant1_name : state.ant2_name) = *pattern.name;
  ApplyHorizontal(pattern, antenna == 1 ? state.ant1_field : state.ant2_field);
  if (pattern.vertical) ApplyVertical(*pattern.vertical, state.vert_field);
}

void WriteAntennaFile(const ProgramState& state, Console& console, std::string_view file_name,
                      std::string_view description) {
  FileChannel& file = console.file();
  file.OpenForWrite(file_name);
  SavedResult result;
  result.description = description;
  result.field = state.result_field;
  result.ant1_name = state.ant1_name;
  result.azimuth1 = state.azimuth1;
  result.tilt_deg = state.tilt_deg;
  result.ant2_name = state.ant2_name;
  result.azimuth2 = state.azimuth2;
  result.spacing_deg = state.spacing_deg;
  result.delay_deg = state.phase1_deg;
  file.WriteText(SavedResultBytes(result));
  file.CloseFile();
}

}  // namespace lobemap
