#include "antenna/save_result.h"

#include <string>

#include "antenna/antenna_file.h"
#include "files/file_channel.h"
#include "model/antenna_pattern.h"
#include "program/prompt_line.h"

namespace lobemap {

void SaveResult(ProgramState& state, Console& console) {
  MoveToPrompt(console);
  std::string name;
  console.ReadField("File:", name);
  if (name.empty()) name = "RESULT.ANT";
  // The name is otherwise kept as typed: no upper-casing, and an earlier file is replaced.
  name = WithAntennaExtension(name);
  // A name longer than eight characters before the point or three after it would be cut and
  // could replace another file of the cut name; it is refused as F4 refuses it.
  if (ShortFileName(name) != name) {
    ClearPrompt(console, CursorAfter::kNextRow);
    console.Beep();
    return;
  }

  ClearPrompt(console, CursorAfter::kBlanks);
  MoveToPrompt(console);
  console.PrintText("Description:");
  console.MoveCursor(kPromptRow + 1, kPanelColumn);
  const std::string description = console.ReadWholeLine("");

  ClearPrompt(console, CursorAfter::kNextRow);
  BlankPanelRow(console, kPromptRow + 1, CursorAfter::kNextRow);
  MoveToPrompt(console);
  console.PrintLine("** SAVING **");
  console.Present();

  WriteAntennaFile(state, console, name, description);

  ClearPrompt(console, CursorAfter::kNextRow);
}

}  // namespace lobemap
