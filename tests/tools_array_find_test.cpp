// lobemap-array --find: masks read as written, bad asks refused, and searches whose answers
// meet goals known to be attainable and give the same figures again through their --set line.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "antenna_test_support.h"
#include "engine/array_goals.h"
#include "engine/array_search.h"
#include "engine/array_site_file.h"
#include "engine/stop_request.h"
#include "engine/tool_error.h"
#include "support/array_tool.h"
#include "support/calc_tool.h"
#include "tools/array_command.h"

namespace lobemap::tools {

using namespace lobemap::engine;
namespace {

using lobemap::testing::InTempDir;
using lobemap::testing::Lines;
using lobemap::testing::RunArrayTool;
using lobemap::testing::ToolRun;
using lobemap::testing::WriteBytes;

const std::string kIsotropic = std::string(LOBEMAP_FIXTURES) + "/array/isotropic.msi";

// A site of isotropic sources at 300 MHz (a wave 0.9993 m) at the positions given, the lines
// of `free` in every antenna's table but the first.
std::string IsotropicSite(const std::vector<std::string>& positions, const std::string& free) {
  std::string s = "frequency = 300\nunit = \"dBi\"\n";
  for (std::size_t k = 0; k < positions.size(); ++k) {
    s += "[[antenna]]\npattern = \"" + kIsotropic + "\"\nposition = " + positions[k] + "\n";
    if (k > 0) s += free;
  }
  return s;
}

// The --set words of a result's first line ("1. --set a=1 --set b=2").
std::vector<std::string> SetWords(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line.substr(line.find(' ') + 1));
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

using ArrayFind = InTempDir;

TEST_F(ArrayFind, MaskBoundsBetweenRows) {
  // Rows at 0, 90 and 180; an empty cell is no bound on the segments beside it.
  WriteBytes("mask.csv", "bearing_deg,min_rel_db,max_rel_db\n0,-10,\n90,-20,-5\n180,,0\n");
  const BearingMask mask = ReadMask("mask.csv");
  struct Case {
    double bearing;
    std::optional<double> min, max;
  };
  const Case cases[] = {
      {0, -10, std::nullopt}, {45, -15, std::nullopt},            // half way from -10 to -20
      {90, -20, -5},          {135, std::nullopt, -2.5},          // half way from -5 to 0
      {180, std::nullopt, 0}, {270, std::nullopt, std::nullopt},  // past the last row
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mask.MinAt(c.bearing), c.min) << c.bearing;
    EXPECT_EQ(mask.MaxAt(c.bearing), c.max) << c.bearing;
  }
}

TEST_F(ArrayFind, BadMasksAndAsksRefused) {
  WriteBytes("site.toml", IsotropicSite({"[0, 0, 0]", "[0.25, 0, 0]"}, "free.phase = [0, 360]\n"));
  struct Case {
    const char* mask;  // written to mask.csv when not null
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {"bearing,min,max\n0,-3,\n", {"--mask", "mask.csv"}, "mask.csv:1: expected the header"},
      {"bearing_deg,min_rel_db,max_rel_db\n0,,-3\n90,,-3\n90,,-10\n",
       {"--mask", "mask.csv"},
       "mask.csv:4: the bearings must ascend"},
      {"bearing_deg,min_rel_db,max_rel_db\n0,-3,-10\n360,,\n",
       {"--mask", "mask.csv"},
       "mask.csv:2: the minimum lies above the maximum"},
      {"bearing_deg,min_rel_db,max_rel_db\n0,,-3\n400,,-3\n",
       {"--mask", "mask.csv"},
       "mask.csv:3: the bearing is 0 to 360"},
      {nullptr, {"--null", "90:20", "--floor", "95:10:0"}, "where a --null asks for none"},
      {nullptr, {"--null", "90", "--max", "90"}, "where a --null asks for none"},
      {nullptr, {"--null-fill", "150"}, "--null-fill is a percentage"},
      {nullptr, {"--beam-tilt", "95"}, "--beam-tilt is an angle"},
      {nullptr, {}, "--find needs a goal"},
  };
  for (const Case& c : cases) {
    if (c.mask) WriteBytes("mask.csv", c.mask);
    std::vector<std::string> args = {"site.toml", "--find", "--quiet"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ToolRun run = RunArrayTool(args);
    EXPECT_EQ(run.status, kExitBadInput) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  // A range with no room for two settings, and more free values than the search takes.
  WriteBytes("narrow.toml",
             IsotropicSite({"[0, 0, 0]", "[0.25, 0, 0]"}, "free.phase = [10, 10.005]\n"));
  ToolRun run = RunArrayTool({"narrow.toml", "--find", "--null", "90"});
  EXPECT_EQ(run.status, kExitBadInput);
  EXPECT_NE(run.err.find("antenna.2.free.phase: no room"), std::string::npos) << run.err;
  std::vector<std::string> many(32, "[0, 0, 0]");
  WriteBytes("many.toml",
             IsotropicSite(many,
                           "free.phase = [0, 360]\nfree.power = [0.5, 2]\nfree.east = [0, 1]\n"
                           "free.north = [0, 1]\nfree.up = [0, 1]\n"));
  run = RunArrayTool({"many.toml", "--find", "--null", "90"});
  EXPECT_EQ(run.status, kExitBadInput);
  EXPECT_NE(run.err.find("the site leaves 155 values free; the search takes at most 128"),
            std::string::npos)
      << run.err;
}

// Planners' problems whose goals are known to be attainable; each answer's --set line gives
// the same figures through lobemap-array.
TEST_F(ArrayFind, MeetsAttainableGoalsAndReproduces) {
  struct Case {
    const char* name;
    std::string site;
    std::vector<std::string> goals;
  };
  // Four sources a quarter wave apart on an east-west line: fed 0, 90, 180, 270 (end fire) the
  // diagram peaks on 90 at 6.02 dBi (4 in phase) with its null on 270.
  const std::vector<std::string> line4 = {"[0, 0, 0]", "[0.25, 0, 0]", "[0.5, 0, 0]",
                                          "[0.75, 0, 0]"};
  // Four sources stacked a half wave apart: a progressive phase of 180 sin 5 = 15.7 degrees
  // tilts the beam 5 degrees down.
  const std::vector<std::string> stack4 = {"[0, 0, 0]", "[0, 0, 0.5]", "[0, 0, 1]", "[0, 0, 1.5]"};
  const Case cases[] = {
      {"lobe and null",
       IsotropicSite(line4, "free.phase = [0, 360]\n"),
       {"--max", "90", "--floor", "90:0:5", "--null", "270:30"}},
      {"beam tilt",
       IsotropicSite(stack4, "free.phase = [-90, 90]\n"),
       {"--beam-tilt", "5", "--max-evals", "3000"}},
      // Half a wave apart and in phase, 90 lies 20 log10((1 - a) / (1 + a)) below 0 for the
      // field ratio a = sqrt(power 2 / power 1): within 6 dB for a power share up to 0.111.
      {"power",
       IsotropicSite({"[0, 0, 0]", "[0.5, 0, 0]"}, "free.power = [0.1, 1]\n"),
       {"--ratio", "90:0:-6"}},
      // One panel turned to put its lobe on 123.
      {"bearing",
       "frequency = 900\n[[antenna]]\npattern = \"" + std::string(LOBEMAP_FIXTURES) +
           "/msi/panel_t6.msi\"\nfree.bearing = [0, 360]\nfree.mechanical_tilt = [-5, 5]\n",
       {"--max", "123", "--beam-tilt", "2"}},
  };
  for (const Case& c : cases) {
    WriteBytes("site.toml", c.site);
    std::vector<std::string> args = {"site.toml", "--find", "--quiet", "--top", "2"};
    args.insert(args.end(), c.goals.begin(), c.goals.end());
    const ToolRun run = RunArrayTool(args);
    ASSERT_EQ(run.status, 0) << c.name << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_GE(lines.size(), 6u) << run.out;
    ASSERT_EQ(lines[0].rfind("1. --set ", 0), 0u) << run.out;
    for (std::size_t k = 5; k < lines.size() && lines[k].rfind("2. ", 0) != 0; ++k) {
      EXPECT_EQ(lines[k].find("missed"), std::string::npos) << c.name << "\n" << run.out;
    }
    std::vector<std::string> again = {"site.toml"};
    for (const std::string& w : SetWords(lines[0])) again.push_back(w);
    const ToolRun check = RunArrayTool(again);
    ASSERT_EQ(check.status, 0) << check.err;
    const std::vector<std::string> report = Lines(check.out);
    ASSERT_GE(report.size(), 6u);
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(report[2 + k], lines[1 + k]) << c.name;
  }
}

// The answer depends on the seed and the budget, not on the threads; values come out at
// what a rigger sets, a fixed coordinate to the millimetre.
TEST_F(ArrayFind, SameAnswerAtAnyThreadCountInRiggersSteps) {
  WriteBytes("site.toml", IsotropicSite({"[0, 1.438072362311858e-17, 0]",
                                         "[0.25, 1.438072362311858e-17, 0]", "[0.5, 0, 0]"},
                                        "free.phase = [0, 360]\nfree.east = [0.1, 0.9]\n"));
  std::string first;
  for (const char* threads : {"1", "3", "8"}) {
    const ToolRun run = RunArrayTool({"site.toml", "--find", "--quiet", "--null", "200:40", "--max",
                                      "20", "--max-evals", "2000", "-j", threads});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string line = Lines(run.out)[0];
    if (first.empty()) first = line;
    EXPECT_EQ(line, first) << threads;
  }
  EXPECT_NE(first.find("antenna.2.position=["), std::string::npos) << first;
  EXPECT_NE(first.find(",0,0]"), std::string::npos) << first;  // not 1.438072362311858e-17
  EXPECT_EQ(first.find("e-"), std::string::npos) << first;
}

// A floor asks for a level in the site's unit, so the search judges it on the levels normalised
// to the radiated power, as the report gives them. Two isotropic sources a quarter wave apart
// give broadside at most (1 + cos p) / (1 + sinc(pi / 2) cos p) = 2 / (1 + 2 / pi) = 0.87 dBi, at
// p = 0 (the pattern product's 3.01 dBi would meet the floor); a null's depth below the maximum
// is the same either way, and the search finds the textbook phase for it.
TEST_F(ArrayFind, FloorsAreJudgedOnTheNormalisedLevels) {
  WriteBytes("site.toml",
             IsotropicSite({"[0, 0, 0]", "[0.249827, 0, 0]"}, "free.phase = [0, 360]\n"));
  const ToolRun floor =
      RunArrayTool({"site.toml", "--find", "--quiet", "--floor", "0:0:2", "--top", "1"});
  ASSERT_EQ(floor.status, 0) << floor.err;
  EXPECT_NE(floor.out.find("weakest 0.87 dBi, missed by 1.13 dB"), std::string::npos) << floor.out;
  const ToolRun null = RunArrayTool(
      {"site.toml", "--find", "--quiet", "--null", "270", "--top", "1", "--normalise", "none"});
  ASSERT_EQ(null.status, 0) << null.err;
  EXPECT_EQ(SetWords(Lines(null.out)[0])[1], "antenna.2.phase=90") << null.out;
}

TEST_F(ArrayFind, JsonGivesTheSameResults) {
  // A quarter wave at 300 MHz.
  WriteBytes("site.toml",
             IsotropicSite({"[0, 0, 0]", "[0.249827, 0, 0]"}, "free.phase = [0, 360]\n"));
  const ToolRun text =
      RunArrayTool({"site.toml", "--find", "--quiet", "--null", "270", "--top", "1"});
  const ToolRun json = RunArrayTool(
      {"site.toml", "--find", "--quiet", "--null", "270", "--top", "1", "--json", "-"});
  ASSERT_EQ(json.status, 0) << json.err;
  const std::vector<std::string> words = SetWords(Lines(text.out)[0]);
  ASSERT_EQ(words.size(), 2u);
  // A quarter wave apart, a 90 degree lag nulls the bearing behind the leading source.
  EXPECT_EQ(words[1], "antenna.2.phase=90");
  EXPECT_NE(json.out.find("\"antenna.2.phase=90\""), std::string::npos) << json.out;
  EXPECT_NE(json.out.find("\"null_bearing_deg\": 270"), std::string::npos) << json.out;
  EXPECT_NE(json.out.find("\"goal\": \"null 270\""), std::string::npos) << json.out;
}

TEST_F(ArrayFind, AStopRequestedEndsTheSearchWithStopped) {
  // The Python module's Ctrl-C: a search whose stop is requested ends with Stopped, through
  // either entry, rather than returning a result as if it had run to the end.
  WriteBytes("site.toml",
             IsotropicSite({"[0, 0, 0]", "[0.249827, 0, 0]"}, "free.phase = [0, 360]\n"));
  const SiteFile site = ReadSiteFile("site.toml", {});
  StopRequest stop;
  stop.Request();
  ArrayGoals goals;
  goals.horizontal.push_back(ParseGoal("--null", "270"));
  EXPECT_THROW(SearchArrayDesign(
                   site, goals, SearchLimits{}, 2, [](const SearchProgress&) {}, &stop),
               Stopped);
  EXPECT_THROW(SearchArrayDesign(
                   site, goals.horizontal, 0, 1, 2, [](std::size_t, std::size_t) {}, &stop),
               Stopped);
}

}  // namespace
}  // namespace lobemap::tools
