// lobemap: the program in a window.

#include "app/program.h"
#include "console/console.h"
#include "console/program_state.h"
#include "frontend/front_end.h"
#include "frontend/window/sdl_display.h"

int main(int argc, char** argv) {
  const lobemap::Font* font = lobemap::LoadScreenFont("lobemap");
  if (font == nullptr) return 1;
  lobemap::SdlDisplay display;
  lobemap::ProgramState state;
  lobemap::Console console(display, *font);
  const lobemap::ProgramEnd end =
      lobemap::RunProgram(state, console, lobemap::CommandLineText(argc, argv));
  lobemap::LeaveTextScreen(console);
  return lobemap::ExitStatus(end);
}
