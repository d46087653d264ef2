#include "app/edit_parameters.h"

#include <string_view>

#include "model/checked_math.h"
#include "model/number_format.h"
#include "plot/polar_frame.h"
#include "program/prompt_line.h"

namespace lobemap {

namespace {

enum class Answer { kTaken, kKept, kRefused };

// One prompt on the panel's prompt line (row 12): label, current value, "):" and the answer.
// An empty answer keeps the value; a frequency of 0 would leave the spacing in feet without
// a meaning, so that answer is refused and the frequency kept.
Answer AskParameter(ProgramState& state, Console& console, std::string_view label, float& field,
                    bool last, bool refuse_zero) {
  MoveToPrompt(console);
  console.PrintText(label);
  console.PrintNumber(field);
  console.PrintText("):");
  console.ReadField("", state.entry_text);
  ClearPrompt(console, last ? CursorAfter::kNextRow : CursorAfter::kBlanks);
  Answer answer = Answer::kKept;
  if (!state.entry_text.empty()) {
    const float value = ToSingle(ParseNumber(state.entry_text));
    if (refuse_zero && value == 0) {
      answer = Answer::kRefused;
    } else {
      field = value;
      answer = Answer::kTaken;
    }
  }
  state.entry_text = "";
  return answer;
}

}  // namespace

void EditParameters(ProgramState& state, Console& console) {
  AskParameter(state, console, "Space(", state.settings.spacing_deg, false, false);
  AskParameter(state, console, "\xE9 deg(", state.settings.phase2_deg, false, false);
  if (AskParameter(state, console, "Mhz(", state.settings.freq_mhz, true, true) ==
      Answer::kRefused) {
    console.Beep();
  }

  ClearPrompt(console, CursorAfter::kNextRow);
  for (int row = 1; row <= 5; ++row) {
    BlankPanelRow(console, row, CursorAfter::kNextRow);
    PrintParameterRow(state, console, row);
  }
  console.SetColor(RoundToInt(static_cast<double>(state.text_color)));
  DrawPanelFrame(console);
}

}  // namespace lobemap
