#pragma once
// The panel's prompt line, where the dialogs ask: blanked, and the cursor put at its start.

#include "console/screen_layout.h"

namespace lobemap {

class Console;

// Where a blanking leaves the cursor: after the last blank, or at the start of the next row.
enum class CursorAfter { kBlanks, kNextRow };

// Writes the panel's 20 blanks from column 2 of `row`.
void BlankPanelRow(Console& console, int row, CursorAfter after);
// The cursor at the start of the prompt line.
void MoveToPrompt(Console& console);
// Blanks the prompt line.
void ClearPrompt(Console& console, CursorAfter after);

}  // namespace lobemap
