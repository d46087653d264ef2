// The tools on the model: one setting needs no working folder, answers the program could not
// take from a list of keys are refused as bad input, and errors in a file name its line.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/antenna_test_support.h"
#include "tools/calc_command.h"
#include "tools/convert_command.h"

namespace lobemap::tools {

using namespace lobemap::engine;
namespace {

using lobemap::testing::InTempDir;
using lobemap::testing::ReadBytes;
using lobemap::testing::WriteBytes;

std::string OmniFile() {
  std::string text = "Omni 10\r\n";
  for (int n = 0; n <= 36; ++n) text += "  10.00\r\n";
  return text;
}

class ToolsCalcModel : public InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    WriteBytes("OMNI10.ANT", OmniFile());
  }
};

// Without a temporary folder to make, one setting is worked out all the same: no program runs.
TEST_F(ToolsCalcModel, OneSettingNeedsNoWorkingFolder) {
  const std::string command = "TMPDIR=" + (dir() / "none").string() + " " + LOBEMAP_CALC_BIN +
                              " OMNI10.ANT OMNI10.ANT --out R.ANT > report.txt";
  ASSERT_EQ(std::system(command.c_str()), 0);
  // Two in-phase omnis half a wave apart: 10 x log10(200 / 10) = 13.0 dB broadside.
  EXPECT_EQ(ReadBytes("report.txt").substr(0, 18), "Max gain:  13.0dB\n");
  EXPECT_EQ(ReadBytes("R.ANT").substr(0, 11), "\r\n  13.01\r\n");
}

TEST_F(ToolsCalcModel, AnswersTheProgramWouldNotTakeAreBadInput) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      // The F4 prompts would ask again for a number beyond the single range.
      {{"--az1", "1e39"}, "lobemap-calc: --az1 is beyond the single range: 1e39\n"},
      {{"--tilt", "-4e38"}, "lobemap-calc: --tilt is beyond the single range: -4e38\n"},
      // The F1 prompts stop with overflow (error 6) at such a number.
      {{"--spacing", "1e39"}, "lobemap-calc: --spacing is beyond the single range: 1e39\n"},
      {{"--phase", "-1D39"}, "lobemap-calc: --phase is beyond the single range: -1D39\n"},
      {{"--freq", "4e38"}, "lobemap-calc: --freq is beyond the single range: 4e38\n"},
      // The line editor takes a tab for nothing and a backspace for an edit.
      {{"--out", "X.ANT", "--desc", "a\tb"},
       "lobemap-calc: the description holds a control character\n"},
      {{"--out", "X.ANT", "--desc", std::string(256, 'x')},
       "lobemap-calc: the description is longer than the 255 characters the program takes\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"OMNI10.ANT", "OMNI10.ANT"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunCalc(args, out, err), 2) << c.message;
    EXPECT_EQ(err.str(), c.message);
  }
  EXPECT_FALSE(std::filesystem::exists("X.ANT"));
  // 255 characters are taken, as the program takes them.
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(RunCalc({"OMNI10.ANT", "OMNI10.ANT", "--out", "Y.ANT", "--desc", std::string(255, 'y')},
                    out, err),
            0)
      << err.str();
  EXPECT_EQ(ReadBytes("Y.ANT").substr(0, 257), std::string(255, 'y') + "\r\n");
}

// A program error in an antenna file also says where: the file and the line of the item.
TEST_F(ToolsCalcModel, ProgramErrorsInAFileNameItsLine) {
  WriteBytes("BIG.ANT", "Too loud\r\n10\r\n400\r\n");  // 400 dB leaves the single range
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunCalc({"OMNI10.ANT", "BIG.ANT"}, out, err), 1);
  EXPECT_EQ(err.str(), "lobemap-calc: BIG.ANT:3: the computation fails with overflow (error 6)\n");
  // lobemap-convert reads antenna files by the same rules.
  std::ostringstream convert_err;
  EXPECT_EQ(RunConvert({"BIG.ANT", "big.msi"}, out, convert_err), 1);
  EXPECT_EQ(convert_err.str(), "lobemap-convert: BIG.ANT:3: file error 6 (overflow)\n");
}

}  // namespace
}  // namespace lobemap::tools
