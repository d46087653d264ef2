#include "antenna/save_result.h"

#include <string>

#include "antenna/antenna_file.h"
#include "console/file_channel.h"
#include "console/text_functions.h"
#include "model/antenna_pattern.h"

namespace lobemap {

void SaveResult(ProgramState& state, Console& console) {
  console.MoveCursor(12, 2);
  std::string name;
  console.ReadField("File:", name);
  if (name.empty()) name = "RESULT.ANT";
  // The name is otherwise kept as typed: no upper-casing, and an earlier file is replaced.
  name = WithAntennaExtension(name);
  // A name longer than eight characters before the point or three after it would be cut and
  // could replace another file of the cut name; it is refused as F4 refuses it.
  if (ShortFileName(name) != name) {
    console.MoveCursor(12, 2);
    console.PrintLine(Repeat(20, 32));
    console.Beep();
    return;
  }

  console.MoveCursor(12, 2);
  console.PrintText(Repeat(20, 32));
  console.MoveCursor(12, 2);
  console.PrintText("Description:");
  console.MoveCursor(13, 2);
  const std::string description = console.ReadWholeLine("");

  console.MoveCursor(12, 2);
  console.PrintLine(Repeat(20, 32));
  console.MoveCursor(13, 2);
  console.PrintLine(Repeat(20, 32));
  console.MoveCursor(12, 2);
  console.PrintLine("** SAVING **");
  console.Present();

  WriteAntennaFile(state, console, name, description);

  console.MoveCursor(12, 2);
  console.PrintLine(Repeat(20, 32));
}

}  // namespace lobemap
