#include <string_view>

#include "antenna/load_antennas.h"
#include "antenna/save_result.h"
#include "app/edit_parameters.h"
#include "app/program.h"
#include "plot/combined_field.h"
#include "plot/coverage_graph.h"
#include "plot/polar_frame.h"
#include "plot/vertical_diagram.h"
#include "program/prompt_line.h"

namespace lobemap {

namespace {

// F7: the power split runs 1, 2, 3, 4, 1, ... and its label is written into the legend slot
// without clearing it first.
void StepPowerSplit(ProgramState& state, Console& console) {
  state.settings.split_step += 1;
  if (state.settings.split_step == 5) state.settings.split_step = 1;
  console.SetColor(kLightGreen);
  console.MoveCursor(30, 57);
  // Step 3 is written short, over the old label, so "4.7" leaves the B of "3 dB" standing.
  console.PrintText(state.settings.split_step == 3 ? std::string_view("4.7")
                                                   : SplitLabel(state.settings.split_step));
  console.SetColor(kWhite);
}

// F9: the antenna height, the coverage graph, and the polar frame again.
void HeightAndCoverage(ProgramState& state, Console& console) {
  ClearPrompt(console, CursorAfter::kNextRow);
  MoveToPrompt(console);
  console.PrintText("Ant height:");
  console.ReadField("", state.ant_height_ft);
  DrawCoverageGraph(state, console);
  DrawPolarFrame(state, console);
}

}  // namespace

void CommandLoop(ProgramState& state, Console& console) {
  for (;;) {
    // The quit key read in one pass ends the loop at the head of the next.
    if (state.key_code == "5") return;
    state.key_code = console.PollKey();
    if (state.key_code == "1") {
      EditParameters(state, console);
      state.key_code = "";
    }
    if (state.key_code == "2") {
      console.MoveCursor(2, 70);
      console.SetColor(kCyan);
      console.PrintText("HORIZONTAL");
      console.SetColor(kWhite);
      PlotCombinedField(state, console);
      state.key_code = "";
    }
    if (state.key_code == "3") {
      console.ClearScreen();
      DrawPolarFrame(state, console);
    }
    if (state.key_code == "4") LoadAntennas(state, console);
    if (state.key_code == "6") SaveResult(state, console);
    if (state.key_code == "8") PlotVerticalDiagram(state, console);
    if (state.key_code == "7") StepPowerSplit(state, console);
    if (state.key_code == "9") HeightAndCoverage(state, console);
  }
}

}  // namespace lobemap
