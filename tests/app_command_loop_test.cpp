// The command loop: keys to commands, the power-split selector, the height prompt, F3 and F5,
// and keys that are not commands.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/program.h"
#include "plot/polar_frame.h"
#include "support/recording_display.h"
#include "support/screen_rows.h"

namespace lobemap {
namespace {

using testing::CellsColors;
using testing::RecordingDisplay;
using testing::TextRow;

// Drives the program with queued keys and reads the result back from the state, the screen's text
// rows and its pixels. Most tests go through RunProgram, which starts up, runs the command loop
// and reports how the run ended. Two call StartUp and CommandLoop themselves, so that they can
// mark the screen in between; there the end of the keys arrives as a thrown SessionEnd. Table
// tests build a display, console and state for each case, so no split step or height carries over.
class CommandLoopTest : public ::testing::Test {
 protected:
  // The whole program on the queued keys; the run stops where the keys run out.
  ProgramEnd Run() { return RunProgram(state, console, ""); }
  // Rows count from 1 and come back as 80 single-byte columns with trailing blanks kept, so
  // substr(56, 6) is columns 57 to 62.
  std::string Row(int row) const { return console.screen().text.row_cp437(row); }

  // Declared before the console, which is constructed on it.
  RecordingDisplay display;
  Console console{display};
  ProgramState state;
};

TEST_F(CommandLoopTest, F7StepsTheSplitAndWritesItsLabelOverTheOldOne) {
  struct Case {
    int presses;
    float split_step;
    std::string columns_57_to_62;
  };
  // The step starts at 1 and goes 2, 3, 4 and back to 1, so five presses end on 2. The F in column
  // 62 belongs to the legend's "F8-Ver".
  const Case cases[] = {
      {1, 2, "3 dB F"}, {2, 3, "4.7B F"},  // "4.7" over "3 dB" keeps the B in column 60
      {3, 4, "6 dB F"}, {4, 1, "0 dB F"}, {5, 2, "3 dB F"},
  };
  for (const Case& c : cases) {
    RecordingDisplay d;
    Console con(d);
    ProgramState s;
    for (int i = 0; i < c.presses; ++i) d.press(7);
    EXPECT_EQ(RunProgram(s, con, ""), ProgramEnd::kKeysExhausted);
    EXPECT_EQ(s.settings.split_step, c.split_step) << c.presses << " presses";
    EXPECT_EQ(con.screen().text.row_cp437(30).substr(56, 6), c.columns_57_to_62)
        << c.presses << " presses";
    // Colour 0 is the cells' background and 10 the label's; the next check wants the text colour
    // back at 15 after the label.
    EXPECT_EQ(CellsColors(con.screen(), 30, 57, 60), (std::set<int>{0, 10}));
    EXPECT_EQ(con.color(), 15);
  }
}

TEST_F(CommandLoopTest, DigitKeysRunTheSameCommandsAsTheFunctionKeys) {
  display.type("77");
  EXPECT_EQ(Run(), ProgramEnd::kKeysExhausted);
  EXPECT_EQ(state.settings.split_step, 3);

  // The 5 ends its run, so it gets a program of its own.
  RecordingDisplay d;
  Console con(d);
  ProgramState s;
  d.type("5");
  EXPECT_EQ(RunProgram(s, con, ""), ProgramEnd::kClosed);
}

TEST_F(CommandLoopTest, KeysThatAreNoCommandsChangeNothing) {
  RecordingDisplay quiet;
  Console reference(quiet);
  ProgramState reference_state;
  // The run without keys is the yardstick for the comparisons below, so the test stops here if it
  // ended in another way.
  ASSERT_EQ(RunProgram(reference_state, reference, ""), ProgramEnd::kKeysExhausted);

  // F10 is included because start-up binds just F1 to F9 to digits; "0" is likewise a digit
  // without a command.
  display.press(10).type("x0 A!\r").press(NamedKey::kUp).press(NamedKey::kLeft);
  display.press(NamedKey::kEnter).press(NamedKey::kEscape).press(NamedKey::kBackspace);
  EXPECT_EQ(Run(), ProgramEnd::kKeysExhausted);
  EXPECT_EQ(console.screen().text.to_utf8(), reference.screen().text.to_utf8());
  EXPECT_TRUE(console.screen().raster.pixels() == reference.screen().raster.pixels());
  EXPECT_EQ(state.settings.split_step, 1);
  EXPECT_EQ(state.settings.spacing_deg, 180);
  EXPECT_EQ(state.settings.freq_mhz, 875);
  EXPECT_EQ(state.ant_height_ft, 0);
}

TEST_F(CommandLoopTest, F3RedrawsTheFrameFromTheStateAsItStands) {
  StartUp(state, console, "");
  display.press(7).press(7);  // split 3
  display.press(1).type("90\n45\n100\n");
  // Written before the loop starts, because no key could leave such marks; F3 has to clear both
  // the text and the line.
  console.MoveCursor(12, 2);
  console.PrintText("left over");
  console.DrawLine(0, 440, 639, 440, 14);
  display.press(3);
  EXPECT_THROW(CommandLoop(state, console), SessionEnd);

  EXPECT_EQ(state.settings.split_step, 3);
  EXPECT_EQ(state.settings.spacing_deg, 90);
  EXPECT_EQ(state.settings.phase2_deg, 45);
  EXPECT_EQ(state.settings.freq_mhz, 100);
  // The same screen as the frame drawn afresh from these values.
  RecordingDisplay fresh;
  Console reference(fresh);
  // No StartUp on this console: the frame drawing must produce the complete screen from the state
  // by itself.
  DrawPolarFrame(state, reference);
  EXPECT_EQ(console.screen().text.to_utf8(), reference.screen().text.to_utf8());
  EXPECT_TRUE(console.screen().raster.pixels() == reference.screen().raster.pixels());
  // A full redraw writes all six columns of the label, where F7 alone would leave "4.7B F".
  EXPECT_EQ(Row(30).substr(56, 6), "4.7 dB");
}

TEST_F(CommandLoopTest, F1FormTakesAFunctionKeyAsItsDigit) {
  // F4 and Enter answer the spacing with 4, F9 and a typed 0 make 90 for the phase, and the last
  // empty line keeps 875 MHz.
  display.press(1).press(4).type("\n").press(9).type("0\n\n");
  EXPECT_EQ(Run(), ProgramEnd::kKeysExhausted);
  EXPECT_EQ(state.settings.spacing_deg, 4);
  EXPECT_EQ(state.settings.phase2_deg, 90);
  EXPECT_EQ(state.settings.freq_mhz, 875);
  EXPECT_EQ(state.ant1.name, "10 dB OMNI");  // F4 typed a digit, it loaded nothing
  EXPECT_EQ(state.key_code, "");
  EXPECT_EQ(Row(2).substr(0, 12), " Space: 4 \xF8 ");
}

TEST_F(CommandLoopTest, F2WritesTheHorizontalLabelBeforeItPlots) {
  StartUp(state, console, "");
  console.MoveCursor(2, 70);
  // Start-up has already written the label here, so without the dots the test would pass even if
  // F2 wrote nothing.
  console.PrintText("..........");
  display.press(2);
  EXPECT_THROW(CommandLoop(state, console), SessionEnd);
  EXPECT_EQ(Row(2).substr(69, 10), "HORIZONTAL");
  EXPECT_EQ(CellsColors(console.screen(), 2, 70, 79), (std::set<int>{0, 3}));
  EXPECT_EQ(state.key_code, "");
}

TEST_F(CommandLoopTest, F9AsksForTheHeightThenRedrawsTheFrame) {
  struct Case {
    const char* entries;  // after an earlier F9 with the height 50
    float height;
  };
  // The earlier 50 matters for the empty entry: the height starts at 0, so only a changed value
  // shows that it was really set back.
  const Case cases[] = {
      {"75\n", 75},
      {"\n", 0},          // an empty entry is 0, not the earlier height
      {"12x\n30\n", 30},  // not a number: asked again
      {"-2.5\n", -2.5f},
  };
  for (const Case& c : cases) {
    RecordingDisplay d;
    Console con(d);
    ProgramState s;
    // Each height is followed by an empty answer that ends the coverage graph's prompt.
    d.press(9).type("50\n\n").press(9).type(c.entries).type("\n");
    EXPECT_EQ(RunProgram(s, con, ""), ProgramEnd::kKeysExhausted);
    EXPECT_EQ(s.ant_height_ft, c.height) << c.entries;
    // The redraw removes the prompt, so it is looked for among the screens shown during the run.
    EXPECT_TRUE(d.showed(12, TextRow({{2, "Ant height:? "}}))) << c.entries;
    // The frame is back, the prompt line blank again.
    EXPECT_EQ(con.screen().text.row_cp437(12), std::string(80, ' ')) << c.entries;
    EXPECT_EQ(con.screen().text.row_cp437(1).substr(0, 15), " Freq : 875 Mhz") << c.entries;
  }
}

TEST_F(CommandLoopTest, F9RefusesATextThatIsNoNumber) {
  display.press(9).type("12x\n");
  EXPECT_EQ(Run(), ProgramEnd::kKeysExhausted);
  EXPECT_EQ(Row(12), TextRow({{2, "Ant height:? 12x"}}));
  EXPECT_EQ(Row(13), TextRow({{1, "Redo from start"}}));
  // The keys run out at this second prompt, which is why the refused entry and its message are
  // still on the screen.
  EXPECT_EQ(Row(14), TextRow({{1, "? "}}));
}

TEST_F(CommandLoopTest, F5EndsOnTheClosingScreenAndLeavesLaterKeysUnread) {
  display.press(5).press(7).press(3);
  EXPECT_EQ(Run(), ProgramEnd::kClosed);
  EXPECT_EQ(state.settings.split_step, 1);
  // F7 and F3 are still queued; the split step of 1 above also shows that F7 was not acted on.
  EXPECT_EQ(display.keys.size(), 2u);
  EXPECT_EQ(console.mode(), ScreenMode::kText);
  EXPECT_EQ(console.screen().text.rows(), 25);
  EXPECT_EQ(console.screen().text.row_utf8(1), state.title);
  const std::string notice = console.screen().text.row_utf8(2);
  EXPECT_FALSE(notice.empty());
  for (int row = 3; row <= 25; ++row) EXPECT_EQ(console.screen().text.row_utf8(row), "") << row;
}

}  // namespace
}  // namespace lobemap
