/*
 * Blanks a panel row by writing kPanelWidth spaces over it from kPanelColumn; the prompt line is
 * the same operation at kPromptRow, so both share one routine and one column.
 */
#include "program/prompt_line.h"

#include <string>

#include "console/console.h"

namespace lobemap {

void BlankPanelRow(Console& console, int row, CursorAfter after) {
  console.MoveCursor(row, kPanelColumn);
  const std::string blanks(kPanelWidth, ' ');
  if (after == CursorAfter::kNextRow) {
    console.PrintLine(blanks);
  } else {
    console.PrintText(blanks);
  }
}

void MoveToPrompt(Console& console) {
  console.MoveCursor(kPromptRow, kPanelColumn);
}

void ClearPrompt(Console& console, CursorAfter after) {
  BlankPanelRow(console, kPromptRow, after);
}

}  // namespace lobemap
