#pragma once
// The polar frame, the information panel and the key legend.

#include <string_view>

#include "console/console.h"
#include "program/program_state.h"

namespace lobemap {

void DrawPolarFrame(const ProgramState& state, Console& console);

// The antenna spacing in feet as the panel shows it: spacing / (freq x 360) x 936.
// Error 11 for a frequency of 0.
float SpacingFeet(float spacing_deg, float freq_mhz);

// One of the five parameter rows at the top of the panel (row 1 to 5), written from column 2
// at the cursor's new place; the caller clears the row first where it needs to.
void PrintParameterRow(const ProgramState& state, Console& console, int row);

// The legend's name of a power-split step: "0 dB", "3 dB", "4.7 dB", "6 dB"; "" for any
// other value.
std::string_view SplitLabel(float split_step);

// The panel's outline and its divider above text row 11, in colour 3.
void DrawPanelFrame(Console& console);

}  // namespace lobemap
