#include "app/program.h"

#include <new>

#include "model/text_functions.h"

namespace lobemap {

namespace {

// The closing sequence after a closed window: an error on the way out still goes to the
// error handler, so the run ends on the error screen rather than with an escaped exception.
ProgramEnd CloseAfterWindowClosed(ProgramState& state, Console& console) {
  try {
    ClosingSequence(state, console);
    return ProgramEnd::kClosed;
  } catch (const ProgramError& error) {
    HandleError(state, console, error);
  } catch (const std::bad_alloc&) {
    HandleError(state, console, ProgramError(kOutOfMemory));
  } catch (const SessionEnd&) {
    // The display is gone already; there is nothing left to show.
  }
  return ProgramEnd::kFailed;
}

// The run with or without its start-up: every ProgramError is caught here, once.
ProgramEnd Run(ProgramState& state, Console& console, const std::string_view* start_up_line) {
  try {
    if (start_up_line != nullptr) StartUp(state, console, *start_up_line);
    CommandLoop(state, console);
    ClosingSequence(state, console);
    return ProgramEnd::kClosed;
  } catch (const ProgramError& error) {
    HandleError(state, console, error);
    return ProgramEnd::kFailed;
  } catch (const std::bad_alloc&) {
    HandleError(state, console, ProgramError(kOutOfMemory));
    return ProgramEnd::kFailed;
  } catch (const SessionEnd& end) {
    if (end.reason == SessionEnd::Reason::kKeysExhausted) return ProgramEnd::kKeysExhausted;
    return CloseAfterWindowClosed(state, console);
  }
}

}  // namespace

ProgramEnd RunProgram(ProgramState& state, Console& console, std::string_view command_line) {
  return Run(state, console, &command_line);
}

ProgramEnd ContinueProgram(ProgramState& state, Console& console) {
  return Run(state, console, nullptr);
}

std::string CommandLineText(int argc, char** argv) {
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text += ' ';
    text += argv[i];
  }
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return Upper(std::string_view(text).substr(first));
}

}  // namespace lobemap
