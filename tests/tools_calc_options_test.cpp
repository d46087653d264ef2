// lobemap-calc's command line read into its options: each number once, as the program's own
// keyboard reads it, and the last of an option given twice winning.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/edit_parameters.h"
#include "app/program.h"
#include "support/scripted_display.h"
#include "tools/calc_options.h"

namespace lobemap::tools {
namespace {

CalcOptions Parsed(std::vector<std::string> args) {
  args.insert(args.begin(), {"A.ANT", "B.ANT"});
  CalcOptions options;
  std::ostringstream out;
  EXPECT_FALSE(ParseCalcArguments(args, options, out).has_value());
  return options;
}

// The singles of --spacing, --phase and --freq are those F1 stores from the same text typed at
// its prompts. "90.0000038146972656251" lies just above the midpoint of two singles: read
// straight into a single it is the upper one, read as the keyboard reads it (a double, then
// stored) it is 90.
TEST(ToolsCalcOptions, NumbersAreTheSinglesF1Stores) {
  const char* texts[] = {"0.1", "90.0000038146972656251", "-45.5", "1E2", "  30", "1.5D1"};
  for (const char* text : texts) {
    lobemap::testing::ScriptedDisplay display;
    Console console(display);
    ProgramState state;
    StartUp(state, console, "");
    display.type(std::string(text) + "\n" + text + "\n" + text + "\n");
    EditParameters(state, console);
    ASSERT_EQ(display.beeps, 0) << text;

    const CalcOptions o = Parsed({"--spacing", text, "--phase", text, "--freq", text});
    EXPECT_EQ(o.inputs.spacing.value, state.settings.spacing_deg) << text;
    EXPECT_EQ(o.inputs.phase.value, state.settings.phase2_deg) << text;
    EXPECT_EQ(o.inputs.freq.value, state.settings.freq_mhz) << text;
  }
  // The case above is one where reading straight into a single differs.
  EXPECT_NE(std::strtof("90.0000038146972656251", nullptr), 90.0f);
  EXPECT_EQ(Parsed({"--spacing", "90.0000038146972656251"}).inputs.spacing.value, 90.0f);
}

TEST(ToolsCalcOptions, TheLastOfAnOptionGivenTwiceWins) {
  struct Case {
    std::vector<std::string> args;
    std::function<bool(const CalcOptions&)> holds;
  };
  const Case cases[] = {
      {{"--spacing", "90", "--spacing", "120"},
       [](const CalcOptions& o) { return o.inputs.spacing.typed == "120"; }},
      {{"--az1", "10", "--tilt", "5", "--az1", "20"},
       [](const CalcOptions& o) { return o.inputs.az1.value == 20 && o.inputs.tilt.value == 5; }},
      // A plain value after a sweep ends the sweep, a sweep after a value drops the value.
      {{"--phase", "0:90:10", "--phase", "45"},
       [](const CalcOptions& o) { return !o.phase_sweep && o.inputs.phase.value == 45; }},
      {{"--phase", "45", "--phase", "0:90:10"},
       [](const CalcOptions& o) { return o.phase_sweep && !o.inputs.phase.given(); }},
      {{"--split", "2", "--split", "3"}, [](const CalcOptions& o) { return o.inputs.split == 3; }},
      {{"-j", "2", "--jobs", "3"}, [](const CalcOptions& o) { return o.threads == 3; }},
      {{"--svg", "a.svg", "--range", "30", "--svg", "b.svg", "--range", "20"},
       [](const CalcOptions& o) { return o.svg == "b.svg" && o.plot.range_db == 20; }},
      {{"--find", "--max-az", "90", "--top", "3", "--top", "7"},
       [](const CalcOptions& o) { return o.find.top == 7; }},
      // A flag takes true or false, the last given; false is the flag left out.
      {{"--physical", "--physical=false"}, [](const CalcOptions& o) { return !o.physical; }},
      {{"--vertical=false", "--dbd=0"},
       [](const CalcOptions& o) { return !o.vertical && !o.unit; }},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += a + " ";
    EXPECT_TRUE(c.holds(Parsed(c.args))) << shown;
  }
}

}  // namespace
}  // namespace lobemap::tools
