// lobemap: the program in a window.

#include <cerrno>
#include <csignal>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/program.h"
#include "console/console.h"
#include "files/standard_stream.h"
#include "frontend/cli/command_line.h"
#include "frontend/front_end.h"
#include "frontend/window/sdl_display.h"
#include "program/program_state.h"

namespace {

// Turns the command line into words, runs the program on a console over an SDL window, and maps
// how it ended to an exit status. Parsing comes first, so a bad call or a finished request such as
// help returns before a font is loaded or a display made. Display, font and state are owned by
// main and lent to the run. Standard output is flushed last, and a failure there overrides the
// run's own status.
constexpr const char* kProgram = "lobemap";

// The options, declared once: the parser and --help both come from here.
std::unique_ptr<CLI::App> DeclareOptions(std::vector<std::string>& words) {
  auto app = lobemap::cli::MakeApp(
      kProgram,
      {"usage: lobemap [BW]",
       "Opens lobemap in a window: the combined diagram of two antennas, keyboard-driven,\n"
       "on a 640 x 480 screen at the largest whole scale that fits the display.",
       "Keys: F1 to F9 (or 1 to 9) the commands on the bottom row; F11 full screen on and off;\n"
       "Print Screen saves LOBEMAP1.PNG, LOBEMAP2.PNG, ... in the current directory; closing\n"
       "the window quits as F5 does. The closing or error screen is written to standard output.\n"
       "\n"
       "Exit status: 0 after F5 or a closed window, 1 after a program error or without a\n"
       "display (\"VGA required!\"), 2 for a bad command line.\n"});
  app->add_option("WORD", words, "the program's command-line word: BW draws the grid in white")
      ->type_name("");
  return app;
}

}  // namespace

int main(int argc, char** argv) {
  // A closed pipe is a write that fails and is reported, not a silent death.
  std::signal(SIGPIPE, SIG_IGN);
  // Declared outside the try block because the parser fills it through a reference and the run
  // reads it after the parser is gone.
  std::vector<std::string> words;
  try {
    const std::unique_ptr<CLI::App> app = DeclareOptions(words);
    const std::vector<std::string> args = lobemap::cli::Arguments(argc, argv);
    // A value means the call is already complete and is the exit status; an empty optional means
    // carry on.
    if (const std::optional<int> done = lobemap::cli::Parse(*app, args, std::cout)) return *done;
  } catch (const lobemap::cli::BadCall& e) {
    std::cerr << kProgram << ": " << e.what() << "\n(" << kProgram << " --help)\n";
    return lobemap::cli::kExitBadCall;
  } catch (const lobemap::cli::OutputFailure& e) {
    std::cerr << kProgram << ": " << e.what() << "\n";
    return 1;
  }
  const lobemap::Font* font = lobemap::LoadScreenFont(kProgram);
  if (font == nullptr) return 1;
  // Built before the console that uses it, so it is destroyed after it.
  lobemap::SdlDisplay display;
  lobemap::ProgramState state;
  lobemap::Console console(display, *font);
  const lobemap::ProgramEnd end =
      lobemap::RunProgram(state, console, lobemap::ProgramCommandLine(kProgram, words));
  lobemap::LeaveTextScreen(console);
  // Cleared so that a stale value from an earlier call is not reported as the cause of a failed
  // flush.
  errno = 0;
  // Output is buffered, so a full disk or closed pipe may show only here; a stream already failed
  // by an earlier write is caught too.
  if (!std::cout.flush()) {
    std::cerr << kProgram << ": " << lobemap::StandardOutputFailure(errno) << "\n";
    return 1;
  }
  return lobemap::ExitStatus(end);
}
