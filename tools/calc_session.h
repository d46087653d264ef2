#pragma once
// The program run without a person: the keys a user would press for two antenna files and a
// set of parameters are fed to the program itself, on a headless display, so that every
// number, the screen and a saved result are exactly those of the screen program.

#include <string>
#include <vector>

#include "app/program.h"
#include "console/program_state.h"
#include "console/screen.h"
#include "frontend/headless/key_script.h"

namespace lobemap::tools {

enum class CalcPlot { kNone, kHorizontal, kVertical };

// What is typed. Each number is typed as given; an empty one is Enter alone, which for the
// azimuths and the tilt is 0 and for spacing, phase and frequency keeps the start-up value.
struct CalcInputs {
  std::string ant1_path;
  std::string ant2_path;
  std::string az1;
  std::string tilt;
  std::string az2;
  std::string spacing;
  std::string phase;
  std::string freq;
  int split = 1;  // F7 is pressed split - 1 times
  CalcPlot plot = CalcPlot::kHorizontal;
  bool save = false;        // F6 after the plot
  std::string description;  // UTF-8, typed at F6's description prompt
};

// The keys: F4 and its five answers, F1 and its three, F7, F2 or F8, F6 and its two. The
// antenna files are typed as ANT1 and ANT2 (the session copies them under those names).
// Throws ToolError (bad input) for a description character the screen cannot show.
std::vector<ScriptEvent> CalcKeys(const CalcInputs& inputs);

struct CalcSession {
  ProgramState state;
  Screen screen;           // as the program left it
  std::string saved_file;  // the bytes F6 wrote, when inputs.save
  // "FILE: warning: ..." lines of a pattern converted for the run.
  std::vector<std::string> warnings;
};

// Runs the program on the keys in a fresh working directory of its own and removes it
// afterwards. An antenna given as a pattern (.msi, .pln) is converted into it in memory, as
// lobemap-convert converts it. Throws ToolError: failure (status 1) when an antenna file cannot be
// read or the program stops with an error (the message shows the program's error line).
CalcSession RunCalcSession(const CalcInputs& inputs);

}  // namespace lobemap::tools
