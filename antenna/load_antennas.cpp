#include "antenna/load_antennas.h"

#include <string>

#include "antenna/antenna_file.h"
#include "console/screen_layout.h"
#include "console/text_functions.h"
#include "model/orientation.h"

namespace lobemap {

namespace {

// The file name as the dialog uses it: upper case, ".ANT" added when it has no point.
std::string AntennaFileName(std::string_view typed) {
  std::string name = Upper(typed);
  if (!name.empty() && Find(name, ".") == 0) name += ".ANT";
  return name;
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

// A heading of the panel's antenna block and, on the row below, the antenna's name over a
// cleared field.
void ShowAntenna(Console& console, int row, std::string_view heading, std::string_view name) {
  console.MoveCursor(row, 2);
  console.PrintText(heading);
  BlankPanelRow(console, row + 1, CursorAfter::kBlanks);
  console.MoveCursor(row + 1, 2);
  console.PrintText(name);
}

void ShowAzimuth(Console& console, int row, float azimuth) {
  console.MoveCursor(row, 2);
  console.PrintText("Azimuth :");
  console.PrintNumberLine(azimuth);
}

// The word "Tilt" with an arrow under it, pointing toward index 0 where the tilt acts.
void DrawTiltMarker(Console& console) {
  console.MoveCursor(5, 74);
  console.PrintText("Tilt");
  console.DrawLine(570, 80, 635, 80);
  console.DrawLine(635, 80, 625, 75);
  console.DrawLine(635, 80, 625, 85);
}

}  // namespace

void LoadAntennas(ProgramState& state, Console& console) {
  // Antenna 1: file, azimuth, tilt.
  MoveToPrompt(console);
  std::string name = AntennaFileName(console.ReadWholeLine("File1:"));
  ClearPrompt(console, CursorAfter::kNextRow);
  MoveToPrompt(console);
  console.ReadField("Azim :", state.azimuth1);
  ClearPrompt(console, CursorAfter::kNextRow);
  MoveToPrompt(console);
  console.ReadField("Tilt :", state.tilt_deg);
  state.tilt_deg = LimitTilt(state.tilt_deg);
  if (state.tilt_deg != 0.0f) DrawTiltMarker(console);
  if (!StartCalculation(console, name)) return;
  console.Present();

  ReadAntennaFile(state, console, name, 1);
  // The file's value for 0 degrees holds at both ends of the circle.
  state.ant1_field[360] = state.ant1_field[0];

  state.vert_ref = NormaliseVertical(state.vert_field);
  InterpolateVertical(state.vert_field);

  ShowAntenna(console, 20, "LOBEMAP ANT 1:", state.ant1_name);
  ShowAzimuth(console, 22, state.azimuth1);
  console.MoveCursor(23, 2);
  console.PrintText("Tilt:");
  console.PrintNumber(state.tilt_deg);
  ShowAntenna(console, 24, "LOBEMAP ANT 2:", state.ant2_name);  // still the earlier antenna 2

  InterpolateHorizontal(state.ant1_field);
  const AzimuthArray rotation_buffer = Rotate(state.ant1_field, state.azimuth1);
  const float tilt_factor = TiltFactor(state.tilt_deg);
  state.ant1_field = TiltWeighted(rotation_buffer, state.vert_field, tilt_factor);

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

  ReadAntennaFile(state, console, name, 2);
  // The file's value for 360 degrees holds at both ends of the circle.
  state.ant2_field[0] = state.ant2_field[360];

  ShowAntenna(console, 24, "LOBEMAP ANT 2:", state.ant2_name);
  ShowAzimuth(console, 26, state.azimuth2);

  InterpolateHorizontal(state.ant2_field);
  state.ant2_field = Rotate(state.ant2_field, state.azimuth2);

  ClearPrompt(console, CursorAfter::kBlanks);
}

}  // namespace lobemap
