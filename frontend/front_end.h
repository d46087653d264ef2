#pragma once
// What both front ends do around a run of the program: load the font, leave the text screen
// on the terminal when the run ends in the text mode, and turn the end into an exit status.

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "app/program.h"
#include "console/console.h"
#include "console/font.h"

namespace lobemap {

// The screen font, or nullptr after a message on standard error.
inline const Font* LoadScreenFont(const char* program) {
  try {
    return &Font::Default();
  } catch (const std::exception& e) {
    // The message names the font file and what is wrong with it.
    std::cerr << program << ": " << e.what() << "\n(set LOBEMAP_FONT to an 8 x 16 PSF font)\n";
    return nullptr;
  }
}

// The text screen as the terminal should keep it: UTF-8, one line per row, trailing blanks
// and trailing empty rows removed.
inline std::string TerminalText(const Screen& screen) {
  std::string text = screen.text.to_utf8();
  while (!text.empty() && text.back() == '\n') text.pop_back();
  if (!text.empty()) text.push_back('\n');
  return text;
}

// Writes the closing or error screen to standard output, so that it stays in the terminal.
inline void LeaveTextScreen(const Console& console) {
  if (console.mode() == ScreenMode::kText)
    std::cout << TerminalText(console.screen()) << std::flush;
}

// The command-line text the program sees: the words left after the options, as if they had
// been its only arguments.
inline std::string ProgramCommandLine(const char* program, std::vector<std::string> words) {
  std::vector<char*> argv{const_cast<char*>(program)};
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  return CommandLineText(static_cast<int>(argv.size() - 1), argv.data());
}

// 0 after the closing sequence or a finished script, 1 after the error handler.
inline int ExitStatus(ProgramEnd end) {
  return end == ProgramEnd::kFailed ? 1 : 0;
}

}  // namespace lobemap
