#include <string>

#include "app/program.h"
#include "console/text_functions.h"
#include "model/checked_math.h"
#include "plot/polar_frame.h"

namespace lobemap {

namespace {

constexpr const char* kTitle = "LOBEMAP 1.3 two-antenna array diagrams";
constexpr const char* kClosingNotice = "Antenna files are saved in the current directory. Goodbye.";

}  // namespace

void StartUp(ProgramState& state, Console& console, std::string_view command_line) {
  // A 10 dB omnidirectional antenna 1 and a dummy load as antenna 2.
  for (state.init_index = 0; state.init_index <= 360; state.init_index += 1) {
    const auto i = static_cast<std::size_t>(RoundToInt(static_cast<double>(state.init_index)));
    state.ant1_field[i] = 100;
    state.ant2_field[i] = 1E-10f;
  }
  state.title = kTitle;
  state.grid_color = Upper(command_line) == "BW" ? 15.0f : 2.0f;
  state.text_color = 15;
  state.freq_mhz = 875;
  state.phase1_deg = 0;
  state.phase2_deg = 0;
  state.power1_pct = 100;
  state.power2_pct = 100;
  state.ant1_name = "10 dB OMNI";
  state.ant2_name = "Dummy load";
  state.split_step = 1;
  state.spacing_deg = 180;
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
