#pragma once
// The main routine: start-up, the command loop, the closing sequence and the error handler.

#include <string>
#include <string_view>

#include "console/console.h"
#include "model/program_error.h"
#include "program/program_state.h"

namespace lobemap {

// How the program ended, for the front end that runs it.
enum class ProgramEnd { kClosed, kFailed, kKeysExhausted };

// The whole run: start-up, command loop, closing sequence; every ProgramError is caught here,
// once, and handed to HandleError. A SessionEnd from the display ends the run too: a closed
// window runs the closing sequence, exhausted script keys stop where the program stands.
ProgramEnd RunProgram(ProgramState& state, Console& console, std::string_view command_line);

// The same run from the command loop on, for a state and console that start-up has made
// already: copies of a start-up kept to begin many sessions from (the fuzz targets).
ProgramEnd ContinueProgram(ProgramState& state, Console& console);

void StartUp(ProgramState& state, Console& console, std::string_view command_line);
// The values start-up gives the state, before it draws the frame.
void SetStartUpValues(ProgramState& state, std::string_view command_line);
void CommandLoop(ProgramState& state, Console& console);
void ClosingSequence(ProgramState& state, Console& console);
void HandleError(ProgramState& state, Console& console, const ProgramError& error);
// The first line of the error screen: "Error occured: " and the number in free format.
std::string ErrorScreenLine(int error_number);

// The command-line text from the program's arguments: the words joined by blanks, leading
// blanks removed, letters a to z in upper case.
std::string CommandLineText(int argc, char** argv);

}  // namespace lobemap
