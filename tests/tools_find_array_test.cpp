// lobemap-calc --find --array: the search over the values a site leaves free, on the array
// engine; what it prints is what lobemap-array gives for the same values.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "antenna_test_support.h"
#include "engine/tool_error.h"
#include "support/calc_tool.h"
#include "tools/array_command.h"

namespace lobemap::tools {

using namespace lobemap::engine;
namespace {

using lobemap::testing::Calc;
using lobemap::testing::InTempDir;
using lobemap::testing::Lines;
using lobemap::testing::RunCalcTool;
using lobemap::testing::WriteBytes;

class FindArray : public InTempDir {
 protected:
  // Two panels facing north at 900 MHz, antenna 2 a quarter wave east of antenna 1 unless it
  // says otherwise; each antenna's table ends with the lines given.
  static void WriteSite(const std::string& antenna2, const std::string& antenna1 = "") {
    const std::string panel = std::string(LOBEMAP_FIXTURES) + "/msi/panel_t6.msi";
    WriteBytes("site.toml",
               "frequency = 900\nunit = \"dBi\"\nspacing_deg = 90\n[[antenna]]\n"
               "pattern = \"" +
                   panel + "\"\n" + antenna1 + "[[antenna]]\npattern = \"" + panel + "\"\n" +
                   antenna2);
  }
};

// The quadrature pair three ways: the phase free with the quarter wave given, the spacing free
// with the 90 degree lag given, and the power free with both given, which must be equal for
// the null to be whole. Each search lands on the textbook value, and lobemap-array agrees on its
// figures.
TEST_F(FindArray, FindsTheTextbookValues) {
  struct Case {
    const char* antenna2;
    std::vector<std::string> goals;
    const char* first;  // the first result's line
    const char* null;   // its deepest null line
  };
  const Case cases[] = {
      // A quarter wave at 900 MHz is 8.33 cm.
      {"free.phase = [0, 360]\n",
       {"--null", "270"},
       "1. --set antenna.2.phase=90",
       "  deepest null           -inf dBi at bearing 270.0\xC2\xB0"},
      {"phase = 90\nposition = [0, 0, 0]\nfree.east = [0, 0.2]\n",
       {"--null", "270"},
       "1. --set antenna.2.position=[0.083,0,0]",
       // The pattern product's -53.09 dBi, normalised to the radiated power.
       "  deepest null           -53.16 dBi at bearing 270.0\xC2\xB0"},
      {"phase = 90\nfree.power_db = [-10, 3]\n",
       {"--null", "270"},
       "1. --set antenna.2.power_db=0",
       "  deepest null           -inf dBi at bearing 270.0\xC2\xB0"},
  };
  for (const Case& c : cases) {
    WriteSite(c.antenna2);
    std::vector<std::string> args = {"--array", "site.toml", "--find", "--top", "1"};
    args.insert(args.end(), c.goals.begin(), c.goals.end());
    const Calc found = RunCalcTool(args);
    ASSERT_EQ(found.status, 0) << found.err;
    const std::vector<std::string> lines = Lines(found.out);
    ASSERT_GE(lines.size(), 7u) << found.out;
    EXPECT_EQ(lines[0], c.first) << found.out;
    EXPECT_EQ(lines[2], c.null) << found.out;
    // The same values through lobemap-array: the same four figures.
    std::vector<std::string> array_args = {"site.toml"};
    std::istringstream words(lines[0].substr(3));
    for (std::string word; words >> word;) array_args.push_back(word);
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunArray(array_args, out, err), 0) << err.str() << lines[0];
    const std::vector<std::string> report = Lines(out.str());
    ASSERT_GE(report.size(), 6u);
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(report[2 + k], lines[1 + k]) << c.first;
  }
}

TEST_F(FindArray, BadSitesAndCalls) {
  struct Case {
    const char* antenna2;
    const char* antenna1;
    std::vector<std::string> args;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"", "", {"--find", "--null", "0"}, kExitBadInput, "the site leaves nothing free"},
      {"free.phase = [10, 5]\n",
       "",
       {"--find", "--null", "0"},
       kExitBadInput,
       "site.toml:8: antenna.2.free.phase: expected [LOW, HIGH], LOW below HIGH"},
      {"free.tilt = [0, 5]\n", "", {"--find", "--null", "0"}, kExitBadInput, "unknown key"},
      {"",
       "free.power_db = [-3, 0]\n",
       {"--find", "--null", "0"},
       kExitBadInput,
       "relative to antenna 1, which cannot be free"},
      {"free.phase = [0, 360]\n", "", {"--null", "0"}, kExitBadInput, "--null is a goal of --find"},
      // The pair's goals are the classic azimuths, the mirror image of the site's bearings.
      {"free.phase = [0, 360]\n",
       "",
       {"--find", "--null-az", "0"},
       kExitBadInput,
       "--null-az takes the pair's azimuth (counter-clockwise); --find --array's goals take "
       "compass bearings: --null"},
      {"free.phase = [0, 360]\n",
       "",
       {"--find"},
       kExitBadInput,
       "--find --array needs a goal: --null, --max, --floor or --ratio"},
      {"free.phase = [0, 360]\n",
       "",
       {"--find", "--null", "0", "A.ANT"},
       kExitBadInput,
       "--array takes its antennas from the site"},
  };
  for (const Case& c : cases) {
    WriteSite(c.antenna2, c.antenna1);
    std::vector<std::string> args = {"--array", "site.toml"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Calc calc = RunCalcTool(args);
    EXPECT_EQ(calc.status, c.status) << c.message;
    EXPECT_NE(calc.err.find(c.message), std::string::npos) << calc.err;
  }
}

// The patterns' warnings come out as lobemap-calc's, once for a file that two antennas share.
TEST_F(FindArray, PrintsThePatternsWarnings) {
  const std::string omni = std::string(LOBEMAP_FIXTURES) + "/msi/omni_zenith.msi";
  WriteBytes("site.toml", "frequency = 900\nspacing_deg = 90\n[[antenna]]\npattern = \"" + omni +
                              "\"\n[[antenna]]\npattern = \"" + omni +
                              "\"\nfree.phase = [0, 360]\n");
  const Calc calc = RunCalcTool({"--array", "site.toml", "--find", "--null", "270", "--top", "1"});
  ASSERT_EQ(calc.status, 0) << calc.err;
  const std::string warning =
      "lobemap-calc: " + omni + ": warning: VERTICAL counts its angles from the zenith";
  const auto first = calc.err.find(warning);
  EXPECT_NE(first, std::string::npos) << calc.err;
  EXPECT_EQ(calc.err.find(warning, first + 1), std::string::npos) << calc.err;
}

}  // namespace
}  // namespace lobemap::tools
