/*
 * Paints the polar grid, then the information panel, the key legend, the ring levels and the
 * panel's outline. Later steps draw over earlier ones, so their order decides which colour stays
 * visible. The state is only read: the parameter rows take their values from it at each call, and
 * the spacing in feet is derived from two of them.
 */
#include "plot/polar_frame.h"

#include <cmath>

#include "console/screen_layout.h"
#include "model/checked_math.h"
#include "model/text_functions.h"
#include "program/antenna_panel.h"

namespace lobemap {

namespace {

constexpr float kOuterRadius = 226;
constexpr float kDegreesToRadians = 0.01745329252f;

// A radial line from the centre at `angle_deg` (clockwise on the screen) out to the rim.
void DrawRadial(Console& console, float angle_deg, int color) {
  const float radians = angle_deg * kDegreesToRadians;
  const float x = kPolarCentreX + kOuterRadius * std::cos(radians);
  const float y = kPolarCentreY + kOuterRadius * std::sin(radians);
  console.DrawLine(kPolarCentreX, kPolarCentreY, x, y, color);
}

void PrintAt(Console& console, int row, int col, std::string_view text) {
  console.MoveCursor(row, col);
  console.PrintText(text);
}

}  // namespace

// 90 degrees at 100 MHz: 100 x 360 = 36000, 90 / 36000 = 0.0025, and times 936 gives 2.34 ft,
// which row 3 of the panel shows with one decimal.
float SpacingFeet(float spacing_deg, float freq_mhz) {
  const float wavelength_span = CheckSingle(freq_mhz * 360.0f);
  return CheckSingle(Divide(spacing_deg, wavelength_span) * 936.0f);
}

void PrintParameterRow(const ProgramState& state, Console& console, int row) {
  struct NumberRow {
    std::string_view label;
    float ArraySettings::*value;
    std::string_view unit;
  };
  // Indexed by row - 1: the empty entry keeps rows 4 and 5 at indices 3 and 4, though row 3 itself
  // never reads it.
  static constexpr NumberRow kRows[] = {
      {"Freq :", &ArraySettings::freq_mhz, "Mhz"},
      {"Space:", &ArraySettings::spacing_deg, "\xF8"},
      {},  // row 3: the spacing in feet
      {"\xE9 T1 :", &ArraySettings::phase1_deg, "\xF8"},
      {"\xE9 T2 :", &ArraySettings::phase2_deg, "\xF8"},
  };
  if (row < 1 || row > 5) return;
  console.MoveCursor(row, 2);
  if (row == 3) {
    console.PrintText("     :");
    console.PrintUsing("###.#", SpacingFeet(state.settings.spacing_deg, state.settings.freq_mhz));
    console.PrintLine("ft");
    return;
  }
  const NumberRow& r = kRows[row - 1];
  console.PrintText(r.label);
  console.PrintNumber(state.settings.*r.value);
  console.PrintLine(r.unit);
}

// The labels follow 10 x log10 of the step: 2 gives 3.01 dB and 4 gives 6.02 dB. Only exact values
// match, so 2.5 gets the empty label.
std::string_view SplitLabel(float split_step) {
  if (split_step == 1) return "0 dB";
  if (split_step == 2) return "3 dB";
  if (split_step == 3) return "4.7 dB";
  if (split_step == 4) return "6 dB";
  return "";
}

void DrawPanelFrame(Console& console) {
  console.DrawLine(1, 1, 1, 450, kCyan);
  console.DrawLine(1, 1, 170, 1, kCyan);
  console.DrawLine(170, 1, 170, 450, kCyan);
  console.DrawLine(1, 450, 170, 450, kCyan);
  console.DrawLine(1, 160, 170, 160, kCyan);
}

void DrawPolarFrame(const ProgramState& state, Console& console) {
  const int text_color = RoundToInt(static_cast<double>(state.text_color));
  const int grid_color = RoundToInt(static_cast<double>(state.grid_color));

  console.SetGraphicsMode();
  console.SetColor(text_color);
  console.ClearScreen();

  // Rings 3 dB apart: field values 3.125 to 400 on the logarithmic radius scale, the 10 dB
  // ring (field 100) drawn again in yellow.
  float v = 1.5625f;
  // The test comes before the doubling: 200 still passes and draws the ring for 400, and the loop
  // ends after eight rings.
  while (v < 220) {
    v = v * 2;
    const float radius = kRingPixelsPerDecade * Ln(v) / 2.3025848f;
    console.DrawCircle(kPolarCentreX, kPolarCentreY, radius, grid_color);
    // The exact comparison holds because 1.5625 is 25/16 and doubling adds no rounding: the sixth
    // ring is exactly 100.
    if (v == 100) console.DrawCircle(kPolarCentreX, kPolarCentreY, radius, kYellow);
  }

  for (float a = 0; a <= 360; a += 5) DrawRadial(console, a, grid_color);
  // Multiples of 45 are also multiples of 5, so these radials must follow the grid's to stay
  // green.
  for (float a = 0; a <= 360; a += 45) DrawRadial(console, a, kLightGreen);

  // Twenty black circles blank the radial lines around the centre.
  for (int r = 1; r <= 20; ++r) {
    console.DrawCircle(kPolarCentreX, kPolarCentreY, static_cast<float>(r), kBlack);
  }
  console.DrawCircle(kPolarCentreX, kPolarCentreY - 20, 3, kWhite);
  console.DrawCircle(kPolarCentreX, kPolarCentreY + 20, 3, kWhite);

  // The information panel, in the panel colour.
  PrintAt(console, 1, 69, Left(state.title, 12));
  for (int row = 1; row <= 5; ++row) PrintParameterRow(state, console, row);
  PrintAt(console, 6, 2, "T1PWR:");
  console.PrintNumber(state.power1_pct);
  PrintAt(console, 7, 2, "T2PWR:");
  console.PrintNumber(state.power2_pct);
  ShowAntenna1(console, state.ant1.name, state.orientation1.azimuth, state.orientation1.tilt_deg);
  ShowAntenna2(console, state.ant2.name, state.azimuth2);
  PrintAt(console, 30, 1,
          "F1-Data F2-Plot F3-CLS F4-Ants F5-Quit F6-Save F7-Split:     F8-Ver F9-Graph");

  // The power split in the gap after "F7-Split:".
  console.SetColor(kLightGreen);
  console.MoveCursor(30, 57);
  console.PrintText(SplitLabel(state.settings.split_step));

  // Ring levels in dB and the direction labels, counter-clockwise from the right.
  console.SetColor(kCyan);
  // A ring's level is 10 x log10(v / 10), rounded: 6.25 gives -2.04, 12.5 gives 0.97 and 200 gives
  // 13.01. The innermost ring (3.125, about -5 dB) and the outermost (400, about 16 dB) have no
  // label.
  PrintAt(console, 15, 59, "-2 +1 +4 +7 +10 +13 0\xF8");
  console.MoveCursor(15, 23);
  console.PrintLine("180\xF8");
  PrintAt(console, 1, 50, "90\xF8");
  PrintAt(console, 29, 50, "270\xF8");
  PrintAt(console, 2, 70, "HORIZONTAL");
  PrintAt(console, 3, 70, "Geometric");
  console.MoveCursor(4, 70);
  console.PrintLine("Scale: dB");

  // Puts the text colour back after the cyan labels, so that the word of the tilt marker prints in
  // it.
  console.SetColor(text_color);
  DrawPanelFrame(console);

  if (state.orientation1.tilt_deg != 0) DrawTiltMarker(console);
}

}  // namespace lobemap
