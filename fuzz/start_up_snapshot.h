#pragma once
// One start-up of the program, kept for the fuzz targets: each session begins from copies of
// its state and screen instead of drawing the start-up frame again, which was a fifth of the
// time of a short session.

#include "app/program.h"
#include "tests/support/scripted_display.h"

namespace lobemap::fuzz {

class StartUpSnapshot {
 public:
  static const StartUpSnapshot& Get() {
    static const StartUpSnapshot snapshot;
    return snapshot;
  }

  // The state start-up leaves (with no command-line text).
  const ProgramState& state() const { return state_; }
  // A console showing the start-up screen on `display`.
  Console console(Display& display) const { return Console(console_, display); }

  // A session on `display`, as RunProgram(state, console, "") runs one.
  ProgramEnd Run(ProgramState& state, Display& display) const {
    state = state_;
    Console session = console(display);
    return ContinueProgram(state, session);
  }

 private:
  StartUpSnapshot() { StartUp(state_, console_, ""); }

  testing::ScriptedDisplay display_;  // shows nothing; start-up asks for no key
  Console console_{display_};
  ProgramState state_;
};

}  // namespace lobemap::fuzz
