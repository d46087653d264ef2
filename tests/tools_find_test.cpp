// lobemap-calc --find: goals and ranges as the engineer writes them, a search that finds the
// null where it was asked for, the same settings at any thread count, and settings that give
// the printed report when run on their own.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "antenna_test_support.h"
#include "engine/design_search.h"
#include "engine/tool_error.h"
#include "model/checked_math.h"
#include "model/number_format.h"
#include "support/calc_tool.h"

namespace lobemap::tools {

using namespace lobemap::engine;
namespace {

using lobemap::testing::Calc;
using lobemap::testing::InTempDir;
using lobemap::testing::Lines;
using lobemap::testing::RunCalcTool;
using lobemap::testing::WritePanelAntenna;

TEST(DesignGoals, ParsedAsWritten) {
  struct Case {
    const char* option;
    const char* text;
    DesignGoal::Kind kind;
    double bearing, width, other, db;
  };
  const Case cases[] = {
      {"--null", "270", DesignGoal::Kind::kNull, 270, 0, 0, 0},
      {"--null", "350:20", DesignGoal::Kind::kNull, 350, 20, 0, 0},
      {"--null", "-10:5", DesignGoal::Kind::kNull, 350, 5, 0, 0},  // bearings wrap round
      {"--max", "45", DesignGoal::Kind::kMax, 45, 0, 0, 0},
      {"--floor", "0:60:8.5", DesignGoal::Kind::kFloor, 0, 60, 0, 8.5},
      {"--ratio", "0:180:20", DesignGoal::Kind::kRatio, 0, 0, 180, 20},
      {"--null-az", "-10:5", DesignGoal::Kind::kNull, 350, 5, 0, 0},
      {"--max-az", "45", DesignGoal::Kind::kMax, 45, 0, 0, 0},
      {"--floor-az", "0:60:8.5", DesignGoal::Kind::kFloor, 0, 60, 0, 8.5},
      {"--ratio-az", "0:180:20", DesignGoal::Kind::kRatio, 0, 0, 180, 20},
  };
  for (const Case& c : cases) {
    const DesignGoal g = ParseGoal(c.option, c.text);
    EXPECT_EQ(g.kind, c.kind) << c.text;
    EXPECT_EQ(g.bearing, c.bearing) << c.text;
    EXPECT_EQ(g.width, c.width) << c.text;
    EXPECT_EQ(g.other, c.other) << c.text;
    EXPECT_EQ(g.db, c.db) << c.text;
    // Kept as given; the search that reads the goal knows its sense from this.
    EXPECT_EQ(g.classic_azimuth, std::string(c.option).find("-az") != std::string::npos)
        << c.option;
  }
  const std::pair<const char*, const char*> bad[] = {
      {"--null", "1:2:3"}, {"--null", "x"},        {"--null", "10:400"}, {"--max", "1:2"},
      {"--floor", "0:60"}, {"--ratio", "0:180"},   {"--null", ""},       {"--floor", "0:-1:3"},
      {"--max-az", "1:2"}, {"--null-az", "1:2:3"},
  };
  for (const auto& [option, text] : bad) {
    EXPECT_THROW(ParseGoal(option, text), ToolError) << option << " " << text;
  }
  EXPECT_EQ(ParseSearchRange("--phase", "0:360").high, 360);
  for (const char* text : {"360:0", "5:5", "1:2:3", "a:b", "0"}) {
    EXPECT_THROW(ParseSearchRange("--phase", text), ToolError) << text;
  }
}

// The settings scored are those the printed texts give when typed.
TEST(DesignTicks, ValueIsTheTextAsTyped) {
  struct Case {
    long ticks;
    int decimals;
    const char* text;
  };
  const Case cases[] = {{12345, 2, "123.45"}, {9000, 2, "90"}, {5, 2, "0.05"}, {-150, 2, "-1.5"},
                        {0, 2, "0"},          {-3, 1, "-0.3"}, {4, 0, "4"}};
  for (const Case& c : cases) EXPECT_EQ(TickText(c.ticks, c.decimals), c.text);
  for (long t = -40000; t <= 40000; ++t) {
    ASSERT_EQ(TickValue(t, 2), ToSingle(ParseNumber(TickText(t, 2)))) << t;
  }
}

class Find : public InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    WritePanelAntenna(dir() / "PANEL.ANT");
  }

  static std::vector<std::string> WithoutTiming(const std::string& out) {
    std::vector<std::string> lines = Lines(out);
    if (!lines.empty()) lines.pop_back();
    return lines;
  }
};

// Two panels side by side, facing the same way, so that their fields are equal in every
// direction and the phase alone can cancel them toward any bearing: the search asked for a null
// puts the deepest point of the diagram there, and the settings it prints give its report line
// for line when run on their own.
TEST_F(Find, PutsTheNullWhereAsked) {
  struct Case {
    std::vector<std::string> held;
    std::vector<std::string> goals;
    const char* null_az;  // the report's null azimuth line, where the null is the deepest
  };
  const Case cases[] = {
      {{}, {"--null-az", "200"}, "      AZ: 200 \xC2\xB0"},
      // Bearings 250 and 110 see the same phase difference: the null toward 250 is matched
      // by one toward 110, either of which may be the deepest.
      {{}, {"--null-az", "250", "--spacing", "60:270"}, nullptr},
      // Both panels toward 90: end-fire, a quarter wave apart fed 90 degrees apart (the
      // textbook cardioid), the main lobe on 90 and the null behind it on 270.
      {{"--az1", "90", "--az2", "90"},
       {"--null-az", "270", "--max-az", "90", "--spacing", "30:270"},
       "      AZ: 270 \xC2\xB0"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"PANEL.ANT", "PANEL.ANT"};
    args.insert(args.end(), c.held.begin(), c.held.end());
    const std::vector<std::string> held = args;
    args.insert(args.end(), {"--find", "--top", "2"});
    args.insert(args.end(), c.goals.begin(), c.goals.end());
    const Calc found = RunCalcTool(args);
    ASSERT_EQ(found.status, 0) << found.err;
    const std::vector<std::string> lines = Lines(found.out);
    ASSERT_GE(lines.size(), 7u) << found.out;
    if (c.null_az) {
      EXPECT_EQ(lines[4], std::string("   ") + c.null_az) << found.out;
    }
    // "   null-az A: L dB, D dB below the peak": at least 30 dB deep.
    const std::string& goal = lines[5];
    ASSERT_EQ(goal.substr(0, 11), "   null-az ") << goal;
    const auto comma = goal.find(", ");
    ASSERT_NE(comma, std::string::npos) << goal;
    EXPECT_GT(std::stod(goal.substr(comma + 2)), 30.0) << goal;
    EXPECT_NE(lines.back().find(" settings evaluated in "), std::string::npos);
    // "1. --phase P --spacing S --split N --az2 A", run as it stands.
    std::vector<std::string> one = held;
    std::istringstream setting(lines[0].substr(3));
    for (std::string word; setting >> word;) one.push_back(word);
    const Calc single = RunCalcTool(one);
    ASSERT_EQ(single.status, 0) << single.err;
    const std::vector<std::string> report = Lines(single.out);
    ASSERT_EQ(report.size(), 5u);  // the panel's four lines and the unit PANEL.ANT notes
    EXPECT_EQ(report[4].rfind("Levels in dBi", 0), 0u) << report[4];
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ("   " + report[k], lines[1 + k]) << lines[0];
  }
}

TEST_F(Find, SameSettingsAtAnyThreadCount) {
  const std::vector<std::string> args = {
      "PANEL.ANT", "PANEL.ANT", "--find",  "--null-az", "120:30", "--floor-az", "0:40:10",
      "--spacing", "60:200",    "--split", "1:2",       "--az2",  "0:90"};
  std::vector<std::string> first;
  for (const char* threads : {"1", "2", "8"}) {
    std::vector<std::string> run = args;
    run.insert(run.end(), {"-j", threads});
    const Calc found = RunCalcTool(run);
    ASSERT_EQ(found.status, 0) << found.err;
    if (first.empty()) first = WithoutTiming(found.out);
    EXPECT_EQ(WithoutTiming(found.out), first) << threads << " threads";
  }
  EXPECT_NE(first[0].find("--split"), std::string::npos);
}

// A floor and a ratio the panels can meet are reported met, each with its figure.
TEST_F(Find, ConstraintsSayHowFarTheyAreMet) {
  const Calc found = RunCalcTool({"PANEL.ANT", "PANEL.ANT", "--find", "--floor-az", "0:20:10",
                                  "--ratio-az", "0:180:25", "--top", "1"});
  ASSERT_EQ(found.status, 0) << found.err;
  const std::vector<std::string> lines = Lines(found.out);
  ASSERT_EQ(lines.size(), 8u) << found.out;
  EXPECT_EQ(lines[5].substr(0, 30), "   floor-az 0:20:10: weakest 1") << lines[5];
  EXPECT_EQ(lines[5].substr(lines[5].size() - 5), ", met") << lines[5];
  EXPECT_EQ(lines[6].substr(0, 22), "   ratio-az 0:180:25: ") << lines[6];
  EXPECT_EQ(lines[6].substr(lines[6].size() - 5), ", met") << lines[6];
}

TEST_F(Find, BadCalls) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"--find"}, "--find needs a goal: --null-az, --max-az, --floor-az or --ratio-az"},
      {{"--null-az", "10"}, "--null-az is a goal of --find"},
      // The site search's goals are compass bearings, the opposite sense: a pair's search
      // given one is refused, never read as the mirror image of the direction meant.
      {{"--find", "--null", "10"},
       "--null takes a compass bearing (clockwise), for --find --array; the pair's goals take "
       "the report's azimuths (counter-clockwise): --null-az"},
      {{"--find", "--max-az", "90", "--ratio", "0:180:20"}, "--ratio takes a compass bearing"},
      {{"--find", "--null-az", "10", "--phase", "10:5"}, "a search range is LOW:HIGH"},
      {{"--find", "--null-az", "10", "--split", "0:5"}, "--split ranges over whole steps"},
      {{"--find", "--null-az", "10", "--csv", "-"}, "--find prints the settings it found"},
      {{"--find", "--null-az", "10", "--top", "0"}, "--top is a number of settings"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"PANEL.ANT", "PANEL.ANT"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Calc calc = RunCalcTool(args);
    EXPECT_EQ(calc.status, kExitBadInput) << c.message;
    EXPECT_NE(calc.err.find(c.message), std::string::npos) << calc.err;
  }
}

}  // namespace
}  // namespace lobemap::tools
