/*
 * Writes the antenna block of the panel at fixed rows, a heading and name first and the numbers
 * below. The name of antenna 2 can be shown without its azimuth, and ShowAntenna2 builds on that
 * step so both print it alike.
 */
#include "program/antenna_panel.h"

#include "program/prompt_line.h"

namespace lobemap {

namespace {

// A heading of the panel's antenna block and, on the row below, the antenna's name over a
// cleared field.
void ShowHeading(Console& console, int row, std::string_view heading, std::string_view name) {
  console.MoveCursor(row, 2);
  console.PrintText(heading);
  // Clears what a longer earlier name would leave behind. The blanking ends with the cursor after
  // the blanks, so it has to be moved back before the name is printed.
  BlankPanelRow(console, row + 1, CursorAfter::kBlanks);
  console.MoveCursor(row + 1, 2);
  console.PrintText(name);
}

void ShowNumber(Console& console, int row, std::string_view label, float value) {
  console.MoveCursor(row, 2);
  console.PrintText(label);
  console.PrintNumberLine(value);
}

}  // namespace

void ShowAntenna1(Console& console, std::string_view name, float azimuth, float tilt_deg) {
  ShowHeading(console, 20, "LOBEMAP ANT 1:", name);
  ShowNumber(console, 22, "Azimuth :", azimuth);
  ShowNumber(console, 23, "Tilt:", tilt_deg);
}

void ShowAntenna2Name(Console& console, std::string_view name) {
  ShowHeading(console, 24, "LOBEMAP ANT 2:", name);
}

void ShowAntenna2(Console& console, std::string_view name, float azimuth) {
  ShowAntenna2Name(console, name);
  ShowNumber(console, 26, "Azimuth :", azimuth);
}

void DrawTiltMarker(Console& console) {
  console.MoveCursor(5, 74);
  console.PrintText("Tilt");
  console.DrawLine(570, 80, 635, 80);
  // Both strokes of the arrowhead start at the shaft's right end, (635, 80).
  console.DrawLine(635, 80, 625, 75);
  console.DrawLine(635, 80, 625, 85);
}

}  // namespace lobemap
