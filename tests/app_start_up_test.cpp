// Start-up: the program state it leaves, the command-line option, the key bindings and the
// first screen read back as text; and sessions begun from a copy of a start-up, which must run
// as sessions that start up by themselves.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/program.h"
#include "frontend/headless/key_script.h"
#include "model/text_functions.h"
#include "support/screen_rows.h"
#include "support/scripted_display.h"

namespace lobemap {
namespace {

using testing::ScriptedDisplay;
using testing::TextRow;

class StartUpTest : public ::testing::Test {
 protected:
  void Start(std::string_view command_line = "") { StartUp(state, console, command_line); }
  std::string Row(int row) const { return console.screen().text.row_cp437(row); }

  ScriptedDisplay display;
  Console console{display};
  ProgramState state;
};

TEST_F(StartUpTest, FillsEveryFieldOfTheState) {
  Start();
  EXPECT_EQ(state.title.substr(0, 12), "LOBEMAP 1.3 ");
  EXPECT_GT(state.title.size(), 12u);  // followed by a credit
  EXPECT_EQ(state.settings.freq_mhz, 875);
  EXPECT_EQ(state.settings.phase1_deg, 0);
  EXPECT_EQ(state.settings.phase2_deg, 0);
  EXPECT_EQ(state.settings.spacing_deg, 180);
  EXPECT_EQ(state.phasor2_re, 0);
  EXPECT_EQ(state.phasor2_im, 0);
  EXPECT_EQ(state.power1_pct, 100);
  EXPECT_EQ(state.power2_pct, 100);
  EXPECT_EQ(state.field_mag, 0);
  for (std::size_t i = 0; i <= 360; ++i) {
    ASSERT_EQ(state.ant1.field[i], 100) << i;
    ASSERT_EQ(state.ant2.field[i], 1E-10f) << i;
    ASSERT_EQ(state.result_field[i], 0) << i;
  }
  for (std::size_t i = 0; i <= 440; ++i) ASSERT_EQ(state.ant1.vert_field[i], 0) << i;
  EXPECT_EQ(state.ant1.name, "10 dB OMNI");
  EXPECT_EQ(state.ant2.name, "Dummy load");
  EXPECT_EQ(state.az, 0);
  EXPECT_EQ(state.orientation1.azimuth, 0);
  EXPECT_EQ(state.azimuth2, 0);
  EXPECT_EQ(state.text_color, 15);
  EXPECT_EQ(state.settings.split_step, 1);
  EXPECT_EQ(state.orientation1.tilt_deg, 0);
  EXPECT_EQ(state.grid_color, 2);
  EXPECT_EQ(state.ant1.vert_ref, 0);
  EXPECT_EQ(state.ant_height_ft, 0);
  EXPECT_EQ(state.init_index, 361);  // the fill counter runs one past its last index
  EXPECT_EQ(state.key_code, "");
  EXPECT_EQ(state.entry_text, "");
  EXPECT_EQ(state.error_number, 0);
}

TEST_F(StartUpTest, LeavesTheGraphicsScreenWithTheCursorAtRow23Column70) {
  Start();
  EXPECT_EQ(console.mode(), ScreenMode::kGraphics);
  EXPECT_EQ(console.screen().text.rows(), 30);
  EXPECT_EQ(console.cursor_row(), 23);
  EXPECT_EQ(console.cursor_col(), 70);
  EXPECT_EQ(console.color(), 15);
}

TEST_F(StartUpTest, BindsF1ToF9ToTheirDigits) {
  Start();
  for (int n = 1; n <= 9; ++n) display.press(n);
  for (int n = 1; n <= 9; ++n) EXPECT_EQ(console.PollKey(), std::to_string(n)) << "F" << n;
}

// The command line as the front ends pass it on: the arguments after the program's name.
struct CommandLineCase {
  std::vector<std::string> args;
  std::string text;
  float grid_color;
};

TEST(CommandLineOption, OnlyTheSingleWordBwSelectsTheWhiteGrid) {
  const CommandLineCase cases[] = {
      {{}, "", 2},
      {{"BW"}, "BW", 15},
      {{"bw"}, "BW", 15},
      {{"Bw"}, "BW", 15},
      {{"  bw"}, "BW", 15},    // blanks before the word are dropped
      {{"", "BW"}, "BW", 15},  // an empty first argument leaves only a leading blank
      {{"BW "}, "BW ", 2},     // trailing blanks stay
      {{"BW", "X"}, "BW X", 2},
      {{"/BW"}, "/BW", 2},
      {{"B"}, "B", 2},
      {{"BWX"}, "BWX", 2},
      {{"colour"}, "COLOUR", 2},
  };
  for (const CommandLineCase& c : cases) {
    std::vector<std::string> storage = {"lobemap"};
    storage.insert(storage.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    for (std::string& s : storage) argv.push_back(s.data());
    const std::string text = CommandLineText(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(text, c.text) << "args: " << storage.size() - 1;

    ScriptedDisplay display;
    Console console(display);
    ProgramState state;
    StartUp(state, console, text);
    EXPECT_EQ(state.grid_color, c.grid_color) << "command line \"" << text << "\"";
  }
}

TEST(CommandLineOption, StartUpUpperCasesTheTextItself) {
  ScriptedDisplay display;
  Console console(display);
  ProgramState state;
  StartUp(state, console, "bw");
  EXPECT_EQ(state.grid_color, 15);
}

TEST(CommandLineOption, UpperCasesOnlyTheLettersAToZ) {
  std::string a = "lobemap", b = "  m\xE9x-1", c = "z ";
  char* argv[] = {a.data(), b.data(), c.data()};
  EXPECT_EQ(CommandLineText(3, argv), "M\xE9X-1 Z ");
}

TEST_F(StartUpTest, FirstScreenReadsAsText) {
  Start();
  const std::string legend =
      "F1-Data F2-Plot F3-CLS F4-Ants F5-Quit F6-Save F7-Split:     F8-Ver F9-Graph";
  const std::string blank(80, ' ');
  struct Case {
    int row;
    std::string text;
  };
  const Case cases[] = {
      {1, TextRow({{2, "Freq : 875 Mhz"}, {50, "90\xF8"}, {69, "LOBEMAP 1.3 "}})},
      {2, TextRow({{2, "Space: 180 \xF8"}, {70, "HORIZONTAL"}})},
      {3, TextRow({{2, "     :  0.5ft"}, {70, "Geometric"}})},  // 0.535 ft
      {4, TextRow({{2, "\xE9 T1 : 0 \xF8"}, {70, "Scale: dB"}})},
      {5, TextRow({{2, "\xE9 T2 : 0 \xF8"}})},  // no tilt marker at column 74
      {6, TextRow({{2, "T1PWR: 100 "}})},
      {7, TextRow({{2, "T2PWR: 100 "}})},
      {8, blank},
      {9, blank},
      {10, blank},
      {11, blank},
      {12, blank},
      {13, blank},
      {14, blank},
      {15, TextRow({{23, "180\xF8"}, {59, "-2 +1 +4 +7 +10 +13 0\xF8"}})},
      {16, blank},
      {17, blank},
      {18, blank},
      {19, blank},
      {20, TextRow({{2, "LOBEMAP ANT 1:"}})},
      {21, TextRow({{2, "10 dB OMNI"}})},
      {22, TextRow({{2, "Azimuth : 0 "}})},
      {23, TextRow({{2, "Tilt: 0 "}})},
      {24, TextRow({{2, "LOBEMAP ANT 2:"}})},
      {25, TextRow({{2, "Dummy load"}})},
      {26, TextRow({{2, "Azimuth : 0 "}})},
      {27, blank},
      {28, blank},
      {29, TextRow({{50, "270\xF8"}})},
      {30, TextRow({{1, legend}, {57, "0 dB"}})},
  };
  for (const Case& c : cases) EXPECT_EQ(Row(c.row), c.text) << "row " << c.row;
}

// Keys for a session, in the key notation of lobemap-script.
void TypeSession(ScriptedDisplay& display, std::string_view keys) {
  for (const ScriptEvent& event : ParseKeyScript(keys)) display.keys.push_back(event.key);
}

struct SessionCase {
  const char* name;
  const char* keys;
};
// A case is named by its name alone: test names and failures stay readable and stable.
void PrintTo(const SessionCase& c, std::ostream* os) {
  *os << c.name;
}

class StartUpCopy : public ::testing::TestWithParam<SessionCase> {};

TEST_P(StartUpCopy, ASessionFromACopyRunsAsOneThatStartsUpItself) {
  ScriptedDisplay fresh_display;
  TypeSession(fresh_display, GetParam().keys);
  Console fresh_console(fresh_display);
  ProgramState fresh_state;
  const ProgramEnd fresh_end = RunProgram(fresh_state, fresh_console, "");

  // The start-up once, on a display of its own; the session on a copy of the console.
  ScriptedDisplay start_display;
  Console start_console(start_display);
  ProgramState start_state;
  StartUp(start_state, start_console, "");
  ScriptedDisplay display;
  TypeSession(display, GetParam().keys);
  ProgramState state = start_state;
  Console console(start_console, display);
  // The original used on afterwards: the copy keeps what it was given.
  start_console.MoveCursor(1, 1);
  start_console.PrintText("not copied");
  const ProgramEnd end = ContinueProgram(state, console);

  EXPECT_EQ(end, fresh_end);
  EXPECT_EQ(state.error_number, fresh_state.error_number);
  EXPECT_EQ(display.beeps, fresh_display.beeps);
  EXPECT_EQ(display.presents, fresh_display.presents);
  EXPECT_EQ(state.result_field, fresh_state.result_field);
  EXPECT_EQ(state.settings.split_step, fresh_state.settings.split_step);
  EXPECT_EQ(console.cursor_row(), fresh_console.cursor_row());
  EXPECT_EQ(console.cursor_col(), fresh_console.cursor_col());
  EXPECT_EQ(console.screen().mode, fresh_console.screen().mode);
  for (int row = 1; row <= fresh_console.screen().text.rows(); ++row)
    EXPECT_EQ(console.screen().text.row_cp437(row), fresh_console.screen().text.row_cp437(row))
        << row;
  EXPECT_EQ(console.screen().raster.pixels(), fresh_console.screen().raster.pixels());
}

// Sessions that draw from the first screen's cursor, colour, last point and key bindings.
INSTANTIATE_TEST_SUITE_P(
    Sessions, StartUpCopy,
    ::testing::Values(SessionCase{"NoKeys", ""}, SessionCase{"PlotAndQuit", "{F2}{F5}"},
                      SessionCase{"DigitsAsCommands", "7723{F8}"},
                      SessionCase{"ParametersTypedThenPlotted",
                                  "{F1}400{ENTER}90{ENTER}0{ENTER}45{ENTER}{F2}"},
                      SessionCase{"CoverageGraph", "{F9}100{ENTER}"},
                      SessionCase{"AnErrorScreen", "{F4}nosuch{ENTER}"}),
    [](const ::testing::TestParamInfo<SessionCase>& case_info) {
      return std::string(case_info.param.name);
    });

}  // namespace
}  // namespace lobemap
