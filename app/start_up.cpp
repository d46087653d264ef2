/*
 * Fills the state with its first values, ties the function keys to the command loop and draws the
 * first frame; the closing sequence later prints the title stored here, so a state must have its
 * start values before it runs.
 */
#include <string>

#include "app/program.h"
#include "console/screen_layout.h"
#include "model/array_result.h"
#include "model/checked_math.h"
#include "model/loaded_antenna.h"
#include "model/text_functions.h"
#include "plot/polar_frame.h"

namespace lobemap {

namespace {

constexpr const char* kTitle = "LOBEMAP 1.3 two-antenna array diagrams";
constexpr const char* kClosingNotice = "Antenna files are saved in the current directory. Goodbye.";

}  // namespace

void SetStartUpValues(ProgramState& state, std::string_view command_line) {
  // A 10 dB omnidirectional antenna 1 and a dummy load as antenna 2.
  const Antenna1 ant1 = StartAntenna1();
  const Antenna2 ant2 = StartAntenna2();
  // Both ends count, 0 and 360, so 361 entries are copied and init_index is left at 361.
  for (state.init_index = 0; state.init_index <= 360; state.init_index += 1) {
    const auto i = static_cast<std::size_t>(RoundToInt(static_cast<double>(state.init_index)));
    state.ant1.field[i] = ant1.field[i];
    state.ant2.field[i] = ant2.field[i];
  }
  state.title = kTitle;
  // The whole command line must be BW, in either case; "bw" gives white, "BW X" green.
  state.grid_color = static_cast<float>(Upper(command_line) == "BW" ? kWhite : kGreen);
  state.text_color = kWhite;
  state.settings = StartSettings();
  state.power1_pct = 100;
  state.power2_pct = 100;
  state.ant1.name = ant1.name;
  state.ant2.name = ant2.name;
}

void StartUp(ProgramState& state, Console& console, std::string_view command_line) {
  SetStartUpValues(state, command_line);
  // Key n delivers its own digit as text, which CommandLoop compares: F4 arrives as "4", F5 as "5"
  // and ends the loop.
  for (int n = 1; n <= 9; ++n) console.BindFunctionKey(n, std::to_string(n));
  DrawPolarFrame(state, console);
  console.MoveCursor(23, 70);
}

void ClosingSequence(ProgramState& state, Console& console) {
  console.SetTextMode();
  console.ClearScreen();
  console.PrintLine(state.title);
  console.PrintLine(kClosingNotice);
  console.Present();
}

}  // namespace lobemap
