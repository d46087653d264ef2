// Inputs the fuzz targets and the soak found, kept as tests: each once broke a check that must
// hold for every input.

#include <gtest/gtest.h>

#include <string>

#include "faults_support.h"

namespace lobemap::testing {
namespace {

std::string Values(const char* value) {
  std::string v;
  for (int n = 0; n <= 36; ++n) v += std::string(value) + "\r\n";
  return v;
}

class FuzzRegressionTest : public FaultTest {};

// A file saved by F6 loads again with F4: its header lines never hold a marker or a line end
// that would make the reader take the rest of the header for figures (a figure of 1E300 dB is
// beyond the single range and ends the run with error 6).
TEST_F(FuzzRegressionTest, SavedFileLoadsAgainWhateverTheNamesHold) {
  struct Case {
    const char* what;
    std::string antenna;  // loaded as both antennas before the save as "Saved"
  };
  const std::string values = Values("3");
  const Case cases[] = {
      {"a quoted name across lines, with the marker",
       "\"Two\r\nVERTICAL\r\n1E300\r\n\"\r\n" + values},
      {"a quoted name with the marker between commas", "\"a,VERTICAL,1E300\"\r\n" + values},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Put("IN.ANT", c.antenna);
    ProgramState state;
    ScriptedDisplay display;
    display.press(4).type("IN\n0\n0\nIN\n0\n").press(2).press(6).type("OUT\nSaved\n").press(5);
    ASSERT_EQ(RunToEnd(display, state), kEndClosed);

    ProgramState again;
    ScriptedDisplay reload;
    reload.press(4).type("OUT\n0\n0\nOUT\n0\n").press(5);
    EXPECT_EQ(RunToEnd(reload, again), kEndClosed);
    EXPECT_EQ(again.ant1.name, "Saved");
    EXPECT_EQ(again.ant2.name, "Saved");
    // The saved figures come back in their places, to the two decimals of the file.
    for (std::size_t i = 0; i < 360; i += 10) {
      EXPECT_NEAR(again.ant1.field[i], state.result_field[i], 2e-3f * state.result_field[i]) << i;
    }
  }
}

}  // namespace
}  // namespace lobemap::testing
