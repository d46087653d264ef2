// How a run ends: the error screen, the graphics-unavailable answer, the closing screen after
// a closed window, and a script whose keys run out.

#include <gtest/gtest.h>

#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/program.h"
#include "support/screen_rows.h"
#include "support/scripted_display.h"

namespace lobemap {
namespace {

using testing::ScriptedDisplay;
using testing::TextRow;

std::string Row(const Console& console, int row) {
  return console.screen().text.row_cp437(row);
}

// The whole text screen: the rows given, blank below them.
void ExpectTextScreen(const Console& console, const std::vector<std::string>& rows) {
  EXPECT_EQ(console.mode(), ScreenMode::kText);
  ASSERT_EQ(console.screen().text.rows(), 25);
  for (int row = 1; row <= 25; ++row) {
    const std::size_t i = static_cast<std::size_t>(row - 1);
    const std::string expected = i < rows.size() ? TextRow({{1, rows[i]}}) : std::string(80, ' ');
    EXPECT_EQ(Row(console, row), expected) << "row " << row;
  }
}

class ErrorScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { StartUp(state, console, ""); }

  ScriptedDisplay display;
  Console console{display};
  ProgramState state;
};

TEST_F(ErrorScreenTest, ShowsTheNumberInFreeFormatAndTheTitleOnACleanTextScreen) {
  struct Case {
    ErrorNumber number;
    const char* first_line;
  };
  const Case cases[] = {
      {kDivisionByZero, "Error occured:  11 "},
      {kIllegalFunctionCall, "Error occured:  5 "},  // a logarithm of zero, not the display
      {kOverflow, "Error occured:  6 "},
      {kFileNotFound, "Error occured:  53 "},
      {kInputPastEnd, "Error occured:  62 "},
      {kPathNotFound, "Error occured:  76 "},
  };
  for (const Case& c : cases) {
    ScriptedDisplay d;
    Console con(d);
    ProgramState s;
    StartUp(s, con, "");
    HandleError(s, con, ProgramError(c.number));
    EXPECT_EQ(s.error_number, c.number);
    ExpectTextScreen(con, {c.first_line, s.title});
  }
}

TEST_F(ErrorScreenTest, GraphicsUnavailableWritesAtTheCursorWithoutClearing) {
  console.MoveCursor(12, 2);
  HandleError(state, console, ProgramError(kIllegalFunctionCall, /*graphics_unavailable=*/true));
  EXPECT_EQ(state.error_number, 5);
  EXPECT_EQ(console.mode(), ScreenMode::kGraphics);
  EXPECT_EQ(Row(console, 12), TextRow({{2, "VGA required!"}}));
  EXPECT_EQ(Row(console, 13), TextRow({{1, state.title}}));
  EXPECT_EQ(Row(console, 1).substr(0, 15), " Freq : 875 Mhz");  // the frame is still there
}

TEST(ProgramEnd, WithoutGraphicsTheRunEndsWithVgaRequiredUnderWhatTheScreenHeld) {
  ScriptedDisplay display(/*graphics=*/false);
  Console console(display);
  ProgramState state;
  console.PrintLine("an earlier line");
  display.press(5);
  EXPECT_EQ(RunProgram(state, console, ""), ProgramEnd::kFailed);
  EXPECT_EQ(state.error_number, 5);
  ExpectTextScreen(console, {"an earlier line", "VGA required!", state.title});
  EXPECT_EQ(display.keys.size(), 1u);  // the run never reached the command loop
}

TEST(ProgramEnd, AFailureInACommandEndsOnTheErrorScreen) {
  ScriptedDisplay display;
  Console console(display);
  ProgramState state;
  // A spacing so large that the spacing in feet leaves the single range.
  display.press(1).type("3e38\n\n.001\n").press(7);
  EXPECT_EQ(RunProgram(state, console, ""), ProgramEnd::kFailed);
  EXPECT_EQ(state.error_number, kOverflow);
  ExpectTextScreen(console, {"Error occured:  6 ", state.title});
  EXPECT_EQ(display.keys.size(), 1u);  // nothing returns to the command loop
  EXPECT_EQ(state.settings.split_step, 1);
}

TEST(ProgramEnd, KeysRunningOutLeaveTheScreenAsItStands) {
  ScriptedDisplay display;
  Console console(display);
  ProgramState state;
  display.press(7);
  EXPECT_EQ(RunProgram(state, console, ""), ProgramEnd::kKeysExhausted);
  EXPECT_EQ(console.mode(), ScreenMode::kGraphics);
  EXPECT_EQ(Row(console, 30).substr(56, 4), "3 dB");
  EXPECT_EQ(state.error_number, 0);
}

// A window the user closes once its queued keys are used up.
class ClosingWindow : public ScriptedDisplay {
 public:
  std::optional<Key> next_key(bool wait) override {
    if (keys.empty()) throw SessionEnd{SessionEnd::Reason::kWindowClosed};
    return ScriptedDisplay::next_key(wait);
  }
};

TEST(ProgramEnd, AClosedWindowRunsTheClosingSequence) {
  ClosingWindow display;
  Console console(display);
  ProgramState state;
  display.press(7);
  EXPECT_EQ(RunProgram(state, console, ""), ProgramEnd::kClosed);
  ASSERT_EQ(console.mode(), ScreenMode::kText);
  EXPECT_EQ(console.screen().text.row_utf8(1), state.title);
  EXPECT_NE(console.screen().text.row_utf8(2), "");
  EXPECT_EQ(console.screen().text.row_utf8(3), "");
}

// A closed window whose text screen then fails to show: the closing sequence's failure goes
// to the error handler, whose own failure to show ends the run quietly.
class BrokenTextWindow : public ClosingWindow {
 public:
  void present(const Screen& screen) override {
    if (screen.mode == ScreenMode::kText) throw ProgramError(kDeviceIoError);
    ClosingWindow::present(screen);
  }
};

TEST(ProgramEnd, AFailureWhileClosingEndsOnTheErrorScreen) {
  BrokenTextWindow display;
  Console console(display);
  ProgramState state;
  ProgramEnd end = ProgramEnd::kClosed;
  EXPECT_NO_THROW(end = RunProgram(state, console, ""));
  EXPECT_EQ(end, ProgramEnd::kFailed);
  EXPECT_EQ(state.error_number, kDeviceIoError);
  ExpectTextScreen(console, {"Error occured:  57 ", state.title});
}

// A display whose keyboard cannot get the memory for the next key.
class OutOfMemoryDisplay : public ScriptedDisplay {
 public:
  std::optional<Key> next_key(bool) override { throw std::bad_alloc(); }
};

TEST(ProgramEnd, OutOfMemoryIsError7) {
  OutOfMemoryDisplay display;
  Console console(display);
  ProgramState state;
  EXPECT_EQ(RunProgram(state, console, ""), ProgramEnd::kFailed);
  EXPECT_EQ(state.error_number, kOutOfMemory);
  ExpectTextScreen(console, {"Error occured:  7 ", state.title});
}

}  // namespace
}  // namespace lobemap
