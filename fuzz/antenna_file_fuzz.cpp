// Any bytes as an antenna file: loaded as antenna 1 (tilted, so its vertical section is used)
// and as antenna 2, then the horizontal diagram, the vertical diagram and the save. The run must
// close normally or end in the error handler with a number of the error table; a saved result
// must load again, and no temporary file may be left beside it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/program.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/scripted_display.h"

namespace {

using lobemap::ProgramEnd;
using lobemap::fuzz::Fail;

ProgramEnd Run(lobemap::testing::ScriptedDisplay& display, lobemap::ProgramState& state) {
  lobemap::Console console(display);
  return lobemap::RunProgram(state, console, "");
}

void CheckEnd(ProgramEnd end, const lobemap::ProgramState& state, const char* run) {
  if (end == ProgramEnd::kClosed) return;
  if (end == ProgramEnd::kFailed && lobemap::fuzz::IsTableError(state.error_number)) return;
  if (end == ProgramEnd::kFailed)
    Fail("%s: error number %d is not in the table", run, state.error_number);
  Fail("%s: the keys ran out before F5", run);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lobemap::fuzz::EnterFuzzDirectory("antenna");
  lobemap::fuzz::WriteFile("FUZZ.ANT", std::string_view(reinterpret_cast<const char*>(data), size));

  lobemap::ProgramState state;
  lobemap::testing::ScriptedDisplay display;
  display.press(4).type("fuzz\n0\n21\nfuzz\n0\n");  // both antennas from the file, tilt 21
  display.press(2).press(8).press(6).type("\nfuzz, result\n").press(5);
  const ProgramEnd end = Run(display, state);
  CheckEnd(end, state, "load, plot and save");
  if (display.beeps != 0) Fail("the file was refused with a beep");

  const std::vector<std::string> left = lobemap::fuzz::ListDirectory();
  const bool saved = end == ProgramEnd::kClosed;
  const std::vector<std::string> expected = saved
                                                ? std::vector<std::string>{"FUZZ.ANT", "RESULT.ANT"}
                                                : std::vector<std::string>{"FUZZ.ANT"};
  if (left != expected) Fail("the directory holds %zu files after the run", left.size());

  if (saved) {
    lobemap::ProgramState again;
    lobemap::testing::ScriptedDisplay reload;
    reload.press(4).type("result\n0\n0\nresult\n0\n").press(5);
    const ProgramEnd reload_end = Run(reload, again);
    if (reload_end != ProgramEnd::kClosed || reload.beeps != 0) {
      Fail("the saved RESULT.ANT does not load again (error %d)", again.error_number);
    }
    if (again.ant1.name != "fuzz, result" || again.ant2.name != "fuzz, result") {
      Fail("the saved RESULT.ANT loads with the name \"%s\"", again.ant1.name.c_str());
    }
    std::remove("RESULT.ANT");
  }
  return 0;
}
