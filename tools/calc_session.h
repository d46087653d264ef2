#pragma once
// The program run without a person, for the screen it leaves: the keys a user would press for
// two antenna files and a set of parameters are fed to the program itself, on a headless
// display.

#include <string>
#include <vector>

#include "app/program.h"
#include "console/screen.h"
#include "frontend/headless/key_script.h"

namespace lobemap::tools {

enum class CalcPlot { kNone, kHorizontal, kVertical };

// A number for one of the program's prompts, read once from the command line: the text typed
// at the prompt and the single the program stores from it. Not given, it is Enter alone, which
// for the azimuths and the tilt is 0 and for spacing, phase and frequency keeps the start-up
// value.
struct TypedNumber {
  std::string typed;  // "" when not given
  float value = 0;
  bool given() const { return !typed.empty(); }
  float value_or(float kept) const { return given() ? value : kept; }
};

// What is typed: each number as given.
struct CalcInputs {
  std::string ant1_path;
  std::string ant2_path;
  TypedNumber az1;
  TypedNumber tilt;
  TypedNumber az2;
  TypedNumber spacing;
  TypedNumber phase;
  TypedNumber freq;
  int split = 1;  // F7 is pressed split - 1 times
  CalcPlot plot = CalcPlot::kHorizontal;
  bool save = false;        // F6 after the plot
  std::string description;  // UTF-8, typed at F6's description prompt
};

// The description in code page 437 as the line editor keeps it. Throws ToolError (bad input)
// for a character the screen cannot show, a control character (the editor would take it for
// an editing key or drop it) or more than the editor's 255 characters.
std::string TypedDescription(const std::string& utf8);

// The keys: F4 and its five answers, F1 and its three, F7, F2 or F8, F6 and its two. The
// antenna files are typed as ANT1 and ANT2 (the session copies them under those names).
std::vector<ScriptEvent> CalcKeys(const CalcInputs& inputs);

// Runs the program on the keys in a fresh working directory of its own, removes it afterwards
// and returns the screen as the program left it. Throws ToolError: failure (status 1) when an
// antenna file cannot be read or the program stops with an error (the message shows the
// program's error line).
Screen RunCalcSession(const CalcInputs& inputs);

}  // namespace lobemap::tools
