/*
 * Carries antenna data between files and the program state over the console's file channel; a
 * pattern is parsed in full before the state is touched, so an error in opening or reading leaves
 * both antennas as they were.
 */
#include "antenna/antenna_file.h"

#include <string>

#include "files/file_channel.h"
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
  // A pattern without a name leaves the earlier name standing; any antenna number other than 1
  // selects antenna 2.
  if (pattern.name) (antenna == 1 ? state.ant1.name : state.ant2.name) = *pattern.name;
  ApplyHorizontal(pattern, antenna == 1 ? state.ant1.field : state.ant2.field);
  if (pattern.vertical) ApplyVertical(*pattern.vertical, state.ant1.vert_field);
}

void WriteAntennaFile(const ProgramState& state, Console& console, std::string_view file_name,
                      std::string_view description) {
  FileChannel& file = console.file();
  file.OpenForWrite(file_name);
  file.WriteText(SavedResultBytes(SavedResultOf(state, description)));
  file.CloseFile();
}

}  // namespace lobemap
