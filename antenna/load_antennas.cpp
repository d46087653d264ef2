#include "antenna/load_antennas.h"

#include <string>

#include "antenna/antenna_file.h"
#include "model/loaded_antenna.h"
#include "model/orientation.h"
#include "model/text_functions.h"
#include "program/antenna_panel.h"
#include "program/prompt_line.h"

namespace lobemap {

namespace {

// The file name as the dialog uses it: upper case, ".ANT" added when it has no point.
std::string AntennaFileName(std::string_view typed) {
  return WithAntennaExtension(Upper(typed));
}

// A name is taken only when the directory reports a file under exactly that name; an empty
// name is never looked up, so it can never open whatever file the directory holds first.
bool FileIsThere(Console& console, const std::string& name) {
  if (name.empty()) return false;
  return console.FileExists(name) == name;
}

// After the last answer of an antenna's dialog: the prompt line cleared, then either a beep
// for a file that is not there, or " * CALC *" while the file is read and prepared.
bool StartCalculation(Console& console, const std::string& name) {
  ClearPrompt(console, CursorAfter::kNextRow);
  if (!FileIsThere(console, name)) {
    console.Beep();
    return false;
  }
  ClearPrompt(console, CursorAfter::kBlanks);
  MoveToPrompt(console);
  console.PrintText(" * CALC *");
  return true;
}

}  // namespace

void LoadAntennas(ProgramState& state, Console& console) {
  // Antenna 1: file, azimuth, tilt.
  MoveToPrompt(console);
  std::string name = AntennaFileName(console.ReadWholeLine("File1:"));
  ClearPrompt(console, CursorAfter::kNextRow);
  MoveToPrompt(console);
  console.ReadField("Azim :", state.orientation1.azimuth);
  ClearPrompt(console, CursorAfter::kNextRow);
  MoveToPrompt(console);
  console.ReadField("Tilt :", state.orientation1.tilt_deg);
  state.orientation1.tilt_deg = LimitTilt(state.orientation1.tilt_deg);
  if (state.orientation1.tilt_deg != 0.0f) DrawTiltMarker(console);
  if (!StartCalculation(console, name)) return;
  console.Present();

  state.ant1 = LoadAntenna1(state.ant1,
                            ReadAntennaPattern(console, name, PatternParts::kHorizontalAndVertical),
                            state.orientation1);
  ShowAntenna1(console, state.ant1.name, state.orientation1.azimuth, state.orientation1.tilt_deg);
  ShowAntenna2Name(console, state.ant2.name);  // still the earlier antenna 2

  // Antenna 2: file and azimuth.
  ClearPrompt(console, CursorAfter::kBlanks);
  MoveToPrompt(console);
  name = AntennaFileName(console.ReadWholeLine("File2:"));
  ClearPrompt(console, CursorAfter::kNextRow);
  MoveToPrompt(console);
  console.ReadField("Azim :", state.azimuth2);
  if (!StartCalculation(console, name)) return;
  MoveToPrompt(console);
  console.Present();

  state.ant2 = LoadAntenna2(
      state.ant2, ReadAntennaPattern(console, name, PatternParts::kHorizontal), state.azimuth2);
  ShowAntenna2(console, state.ant2.name, state.azimuth2);

  ClearPrompt(console, CursorAfter::kBlanks);
}

}  // namespace lobemap
