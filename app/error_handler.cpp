#include "app/program.h"
#include "model/number_format.h"

namespace lobemap {

void HandleError(ProgramState& state, Console& console, const ProgramError& error) {
  state.error_number = static_cast<short>(error.number());
  // The handler only writes text; nothing it does may fail in turn, and should the screen
  // refuse, the run ends all the same.
  try {
    if (error.graphics_unavailable()) {
      // No graphics to leave: the lines go where the text cursor stands, nothing cleared.
      console.PrintLine("VGA required!");
      console.PrintLine(state.title);
    } else {
      console.SetTextMode();
      console.ClearScreen();
      console.PrintLine(ErrorScreenLine(state.error_number));
      console.PrintLine(state.title);
    }
    console.Present();
  } catch (...) {
  }
}

std::string ErrorScreenLine(int error_number) {
  return "Error occured: " + FormatFree(static_cast<float>(error_number)) + " ";
}

}  // namespace lobemap
