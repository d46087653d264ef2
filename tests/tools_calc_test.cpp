// lobemap-calc: the program run on keys without a person. Its saved file, screen and report
// must be those of lobemap-script after the same keys typed by hand; its CSV must be the
// program's result_field; the physical model must give the textbook figures.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "antenna_test_support.h"
#include "app/program.h"
#include "engine/pattern_convert.h"
#include "engine/sweep.h"
#include "engine/tool_error.h"
#include "model/msi_format.h"
#include "model/phasor_sum.h"
#include "model/text_functions.h"
#include "support/calc_tool.h"
#include "support/scripted_display.h"
#include "support/svg_reading.h"
#include "support/tmpdir_here.h"
#include "tools/calc_command.h"
#include "tools/convert_command.h"

namespace lobemap::tools {

using namespace lobemap::engine;
namespace {

using lobemap::testing::Calc;
using lobemap::testing::ExpectLegible;
using lobemap::testing::InTempDir;
using lobemap::testing::Lines;
using lobemap::testing::ReadBytes;
using lobemap::testing::RunCalcTool;
using lobemap::testing::SvgAttribute;
using lobemap::testing::SvgCircleOf;
using lobemap::testing::SvgElementsOf;
using lobemap::testing::SvgLabels;
using lobemap::testing::SvgTextOf;
using lobemap::testing::WriteBytes;
using lobemap::testing::WritePanelAntenna;

// An antenna file with the same gain in every direction.
std::string OmniFile(const char* name, const char* figure) {
  std::string text = std::string(name) + "\r\n";
  for (int n = 0; n <= 36; ++n) text += std::string(figure) + "\r\n";
  return text;
}

// The files of the tests: the panel fixture as an antenna file, a 10 dB and a 0 dB omni.
class ToolsCalc : public InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    WritePanelAntenna(dir() / "PANEL.ANT");
    WriteBytes("OMNI10.ANT", OmniFile("Omni 10", "  10.00"));
    WriteBytes("OMNI0.ANT", OmniFile("Omni 0", "   0.00"));
    std::filesystem::create_directory("script");
    std::filesystem::copy_file("PANEL.ANT", "script/PANEL.ANT");
    std::filesystem::copy_file("OMNI10.ANT", "script/OMNI10.ANT");
  }

  // lobemap-script in the folder script/, on keys written out as a user types them.
  void RunScript(const std::string& keys, const std::string& extra = "") {
    const std::string command = std::string(LOBEMAP_SCRIPT_BIN) + " -C script --keys '" + keys +
                                "' " + extra + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
};

// One setting: the calc options and the keys a user types for the same thing.
struct Setting {
  std::vector<std::string> args;
  std::string keys;
};

// --out is the file F6 writes after the same keys, byte for byte, and the screens are the same.
TEST_F(ToolsCalc, SavedFileAndScreenAreTheScriptsOwn) {
  const Setting settings[] = {
      {{},
       "{F4}PANEL{ENTER}{ENTER}{ENTER}OMNI10{ENTER}{ENTER}{F1}{ENTER}{ENTER}{ENTER}{F2}"
       "{F6}{ENTER}{ENTER}"},
      {{"--az1", "30", "--tilt", "5", "--az2", "200", "--spacing", "120", "--phase", "45",
        "--split", "2", "--desc", "Site A, sector 1"},
       "{F4}PANEL{ENTER}30{ENTER}5{ENTER}OMNI10{ENTER}200{ENTER}{F1}120{ENTER}45{ENTER}{ENTER}"
       "{F7}{F2}{F6}{ENTER}Site A, sector 1{ENTER}"},
      // Half degrees take some entries twice; a tilt of 30 is held at 21.
      {{"--az1", "0.5", "--tilt", "30", "--az2", "359.5", "--spacing", "90", "--phase", "-90",
        "--freq", "100", "--split", "3", "--desc", "12\xC2\xB0 apart"},
       "{F4}PANEL{ENTER}0.5{ENTER}30{ENTER}OMNI10{ENTER}359.5{ENTER}{F1}90{ENTER}-90{ENTER}"
       "100{ENTER}{F7}{F7}{F2}{F6}{ENTER}12\xC2\xB0 apart{ENTER}"},
      {{"--tilt", "-3", "--az2", "90", "--spacing", "0"},
       "{F4}PANEL{ENTER}{ENTER}-3{ENTER}OMNI10{ENTER}90{ENTER}{F1}0{ENTER}{ENTER}{ENTER}{F2}"
       "{F6}{ENTER}{ENTER}"},
      {{"--vertical", "--split", "4", "--az1", "45"},
       "{F4}PANEL{ENTER}45{ENTER}{ENTER}OMNI10{ENTER}{ENTER}{F1}{ENTER}{ENTER}{ENTER}"
       "{F7}{F7}{F7}{F8}{F6}{ENTER}{ENTER}"},
  };
  for (const Setting& s : settings) {
    RunScript(s.keys, "--screenshot script.png --text script.txt");
    std::vector<std::string> args = {"PANEL.ANT", "OMNI10.ANT", "--out",
                                     "CALC.ANT",  "--png",      "calc.png"};
    args.insert(args.end(), s.args.begin(), s.args.end());
    const Calc calc = RunCalcTool(args);
    ASSERT_EQ(calc.status, 0) << calc.err;
    EXPECT_EQ(ReadBytes("CALC.ANT"), ReadBytes("script/RESULT.ANT")) << s.keys;
    EXPECT_EQ(ReadBytes("calc.png"), ReadBytes("script.png")) << s.keys;
    // The report is the panel's rows 6 to 9 (without the panel's first column).
    if (s.keys.find("{F2}") != std::string::npos) {
      const std::vector<std::string> screen = Lines(ReadBytes("script.txt"));
      const std::vector<std::string> report = Lines(calc.out);
      // The panel's four lines, then the unit: PANEL.ANT notes dBi, OMNI10.ANT none.
      ASSERT_EQ(report.size(), 5u);
      EXPECT_EQ(
          report[4].rfind("Levels in dBi (PANEL.ANT states dBi; OMNI10.ANT states no unit", 0), 0u)
          << report[4];
      for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(" " + report[k], screen[5 + k].substr(0, report[k].size() + 1)) << s.keys;
      }
    }
    std::filesystem::remove("script/RESULT.ANT");
  }
}

// The program runs for --png in a working folder of its own in the temporary folder, here the
// folder of the picture: afterwards that folder holds the picture alone, or nothing when the
// run failed in the program or at a file it writes.
TEST_F(ToolsCalc, PngRunLeavesNoWorkingFolder) {
  namespace fs = std::filesystem;
  WriteBytes("BIG.ANT", OmniFile("Big", " 1e39"));
  struct Case {
    std::vector<std::string> args;
    int status;
    std::set<std::string> left;  // in pics/
  };
  const Case cases[] = {
      {{"PANEL.ANT", "OMNI10.ANT", "--png", "pics/calc.png"}, 0, {"calc.png"}},
      {{"PANEL.ANT", "OMNI10.ANT", "--png", "pics/calc.png", "--out", "R.ANT"}, 0, {"calc.png"}},
      // The program stops at the figure beyond the single range (error 6).
      {{"PANEL.ANT", "BIG.ANT", "--png", "pics/calc.png"}, 1, {}},
      // The picture cannot be written over a folder; the result cannot go to a missing one.
      {{"PANEL.ANT", "OMNI10.ANT", "--png", "pics/dir.png"}, 1, {"dir.png"}},
      {{"PANEL.ANT", "OMNI10.ANT", "--png", "pics/calc.png", "--out", "none/R.ANT"}, 1, {}},
  };
  for (const Case& c : cases) {
    fs::remove_all("pics");
    fs::create_directories("pics/dir.png");
    if (c.left.count("dir.png") == 0) fs::remove("pics/dir.png");
    const lobemap::testing::TmpdirHere tmpdir("pics");
    const Calc calc = RunCalcTool(c.args);
    EXPECT_EQ(calc.status, c.status) << c.args[1] << " " << c.args[3] << "\n" << calc.err;
    EXPECT_EQ(lobemap::testing::NamesIn("pics"), c.left) << c.args[1] << " " << c.args[3];
  }
}

// The CSV holds result_field as the program leaves it after F2: the field to the last bit,
// the reported azimuth 360 - index, the level with the split.
TEST_F(ToolsCalc, CsvIsTheProgramsResultField) {
  lobemap::testing::ScriptedDisplay display;
  display.press(4).type("PANEL\n30\n5\nOMNI10\n200\n").press(1).type("120\n45\n\n");
  display.press(7).press(2);
  Console console(display);
  ProgramState state;
  ASSERT_EQ(RunProgram(state, console, ""), ProgramEnd::kKeysExhausted);

  const Calc calc =
      RunCalcTool({"PANEL.ANT", "OMNI10.ANT", "--az1", "30", "--tilt", "5", "--az2", "200",
                   "--spacing", "120", "--phase", "45", "--split", "2", "--csv", "-"});
  ASSERT_EQ(calc.status, 0) << calc.err;
  const std::vector<std::string> rows = Lines(calc.out);
  ASSERT_EQ(rows.size(), 362u);  // the header and 361 degrees; no report with "-"
  EXPECT_EQ(rows[0], "index,azimuth,field,level_dBi");  // PANEL.ANT notes dBi
  for (std::size_t i = 0; i <= 360; ++i) {
    std::istringstream row(rows[i + 1]);
    std::string index, azimuth, field, level;
    std::getline(row, index, ',');
    std::getline(row, azimuth, ',');
    std::getline(row, field, ',');
    std::getline(row, level, ',');
    EXPECT_EQ(std::stoul(index), i);
    EXPECT_EQ(std::stoi(azimuth), 360 - static_cast<int>(i));
    EXPECT_EQ(std::stof(field), state.result_field[i]) << i;
    EXPECT_NEAR(std::stof(level), *LevelDb(state.result_field[i], 2), 0.005f) << i;
  }
}

// Files of two units give what the pair converted into one unit first gives: panel_t6.msi
// states dBi and panel_flat.pln dBd, so the flat panel is converted to dBi (with a warning
// naming both) as lobemap-convert --dbi converts it; --dbd converts both to dBd. The four
// report lines and the CSV are byte for byte those of the converted pair.
TEST_F(ToolsCalc, MixedUnitsAreThePairConvertedIntoOneUnit) {
  const std::string t6 = std::string(LOBEMAP_FIXTURES) + "/msi/panel_t6.msi";
  const std::string flat = std::string(LOBEMAP_FIXTURES) + "/msi/panel_flat.pln";
  const auto convert = [](const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunConvert(args, out, err), 0) << err.str();
  };
  convert({flat, "FLATI.ANT", "--dbi"});
  convert({flat, "FLATD.ANT", "--dbd"});
  convert({t6, "T6D.ANT", "--dbd"});
  struct Case {
    std::vector<std::string> mixed;
    std::vector<std::string> converted;
    const char* header;
    const char* warning;  // on standard error
  };
  const Case cases[] = {
      {{t6, flat},
       {t6, "FLATI.ANT"},
       "index,azimuth,field,level_dBi",
       ": warning: its gains in dBd converted to dBi, the unit of "},
      {{t6, flat, "--dbd"},
       {"T6D.ANT", "FLATD.ANT"},
       "index,azimuth,field,level_dBd",
       ": warning: its gains in dBi converted to dBd as asked (-2.15 dB)"},
  };
  for (const Case& c : cases) {
    for (const std::vector<std::string>& more :
         {std::vector<std::string>{"--az1", "30", "--az2", "200", "--spacing", "120", "--phase",
                                   "45"},
          std::vector<std::string>{"--physical", "--spacing", "90", "--phase", "90"}}) {
      std::vector<std::string> mixed = c.mixed;
      std::vector<std::string> converted = c.converted;
      mixed.insert(mixed.end(), more.begin(), more.end());
      converted.insert(converted.end(), more.begin(), more.end());
      const Calc a = RunCalcTool(mixed);
      const Calc b = RunCalcTool(converted);
      ASSERT_EQ(a.status, 0) << a.err;
      ASSERT_EQ(b.status, 0) << b.err;
      EXPECT_NE(a.err.find(c.warning), std::string::npos) << a.err;
      const std::vector<std::string> ra = Lines(a.out);
      const std::vector<std::string> rb = Lines(b.out);
      ASSERT_EQ(ra.size(), 5u) << a.out;
      for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(ra[k], rb[k]) << k;
      EXPECT_NE(ra[4].find(" converted"), std::string::npos) << ra[4];
      mixed.insert(mixed.end(), {"--csv", "-"});
      converted.insert(converted.end(), {"--csv", "-"});
      const std::string csv = RunCalcTool(mixed).out;
      EXPECT_EQ(Lines(csv)[0], c.header);
      EXPECT_EQ(csv, RunCalcTool(converted).out);
    }
  }
  // Two antenna files noting different units: the second's figures moved by 2.15 dB, as its
  // pattern converted to dBi gives them (the levels alike to 0.01 dB, the report the same).
  convert({flat, "FLAT.ANT"});  // notes dBd
  const Calc noted = RunCalcTool({"PANEL.ANT", "FLAT.ANT", "--spacing", "90", "--phase", "90"});
  const Calc first = RunCalcTool({"PANEL.ANT", "FLATI.ANT", "--spacing", "90", "--phase", "90"});
  ASSERT_EQ(noted.status, 0) << noted.err;
  EXPECT_NE(noted.err.find("FLAT.ANT: warning: its gains in dBd converted to dBi, the unit of "
                           "PANEL.ANT (+2.15 dB)"),
            std::string::npos)
      << noted.err;
  for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(Lines(noted.out)[k], Lines(first.out)[k]);
  // Both may be asked for only one at a time.
  EXPECT_EQ(RunCalcTool({t6, flat, "--dbi", "--dbd"}).status, kExitBadInput);
}

TEST_F(ToolsCalc, VerticalCsvHasTheEvenDegrees) {
  const Calc calc = RunCalcTool({"PANEL.ANT", "OMNI10.ANT", "--vertical", "--csv", "v.csv"});
  ASSERT_EQ(calc.status, 0) << calc.err;
  const std::vector<std::string> rows = Lines(ReadBytes("v.csv"));
  ASSERT_EQ(rows.size(), 182u);
  // PANEL.ANT notes dBi. The angle is the elevation, positive up, 0 ahead.
  EXPECT_EQ(rows[0], "index,elevation,field,level_dBi");
  // The panel's figures: 14.10 on the horizon, 17.10 at 6 degrees below it (index 6).
  EXPECT_EQ(rows[1].substr(0, 4), "0,0,");
  EXPECT_EQ(rows[1].substr(rows[1].rfind(',') + 1), "14.10");
  EXPECT_EQ(rows[4].substr(0, 5), "6,-6,");
  EXPECT_EQ(rows[4].substr(rows[4].rfind(',') + 1), "17.10");
  EXPECT_EQ(rows[181].substr(0, 6), "360,0,");
  EXPECT_EQ(rows[171].substr(0, 7), "340,20,");
  // The report gives the maximum of the covered directions and its index as the panel would,
  // then the unit and a line that reads the AZ lines as elevations.
  const std::vector<std::string> report = Lines(calc.out);
  ASSERT_EQ(report.size(), 6u);
  EXPECT_EQ(report[0], "Max gain:  17.1dB");
  EXPECT_EQ(report[1], "      AZ: 354 \xC2\xB0");
  EXPECT_NE(report[5].find("maximum at elevation -6\xC2\xB0"), std::string::npos) << report[5];
}

// Two equal antennas: the textbook pairs in both models (field values of the CSV, 10 is 0 dB).
TEST_F(ToolsCalc, PhysicalModelOnTheTextbookPairs) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::size_t index;
    float level_db;
  };
  const std::vector<std::string> cardioid = {"--spacing", "90", "--phase", "90"};
  const std::vector<std::string> broadside = {"--spacing", "180", "--phase", "0"};
  const Case cases[] = {
      // A quarter wave apart, fed 90 degrees apart: the maximum at index 270, the null opposite,
      // 3.01 dB down at right angles in the physical model, 1.51 dB down in the program's.
      {"cardioid max, physical", cardioid, 270, 13.0103f},
      {"cardioid side, physical", cardioid, 0, 10.0f},
      {"cardioid other side, physical", cardioid, 180, 10.0f},
      {"cardioid max, program", {"--spacing", "90", "--phase", "90", "--program"}, 270, 13.0103f},
      {"cardioid side, program", {"--spacing", "90", "--phase", "90", "--program"}, 0, 11.5051f},
      // Half a wave apart in phase: 13.01 dB broadside in both models.
      {"broadside, physical", broadside, 0, 13.0103f},
      {"broadside, program", {"--spacing", "180", "--phase", "0", "--program"}, 180, 13.0103f},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"OMNI10.ANT", "OMNI10.ANT", "--csv", "pair.csv"};
    bool program = false;
    for (const std::string& a : c.args) {
      if (a == "--program") {
        program = true;
      } else {
        args.push_back(a);
      }
    }
    if (!program) args.push_back("--physical");
    const Calc calc = RunCalcTool(args);
    ASSERT_EQ(calc.status, 0) << calc.err;
    const std::vector<std::string> rows = Lines(ReadBytes("pair.csv"));
    const std::string& row = rows[c.index + 1];
    const float field = std::stof(row.substr(row.find(',', row.find(',') + 1) + 1));
    EXPECT_NEAR(10 * std::log10(field / 10), c.level_db, 0.0005f) << c.what;
  }
  // The nulls: opposite the cardioid's maximum, and along the line through the antennas.
  for (const auto& [args, index] :
       {std::pair{cardioid, 90}, std::pair{broadside, 90}, std::pair{broadside, 270}}) {
    std::vector<std::string> all = {"OMNI10.ANT", "OMNI10.ANT", "--physical", "--csv", "n.csv"};
    all.insert(all.end(), args.begin(), args.end());
    ASSERT_EQ(RunCalcTool(all).status, 0);
    const std::string row = Lines(ReadBytes("n.csv"))[static_cast<std::size_t>(index) + 1];
    const float field = std::stof(row.substr(row.find(',', row.find(',') + 1) + 1));
    EXPECT_LT(field, 1e-3f) << index;  // more than 40 dB below 0 dB
  }
}

// Unequal antennas show the rule itself: half the power each, amplitudes sqrt(value / 2).
// 10 dB and 0 dB in phase: (sqrt 50 + sqrt 5)^2 = 86.62, 9.38 dB; the program adds 100 + 10.
TEST_F(ToolsCalc, PhysicalModelHalvesThePower) {
  const std::vector<std::string> common = {"OMNI10.ANT", "OMNI0.ANT", "--spacing", "0"};
  std::vector<std::string> physical = common;
  physical.push_back("--physical");
  const Calc p = RunCalcTool(physical);
  const Calc q = RunCalcTool(common);
  ASSERT_EQ(p.status, 0) << p.err;
  ASSERT_EQ(q.status, 0) << q.err;
  EXPECT_EQ(Lines(p.out)[0], "Max gain:   9.4dB");
  EXPECT_EQ(Lines(q.out)[0], "Max gain:  10.4dB");
  // The split lowers the physical level as it lowers the program's: 9.38 - 6.02.
  physical.insert(physical.end(), {"--split", "4"});
  EXPECT_EQ(Lines(RunCalcTool(physical).out)[0], "Max gain:   3.4dB");
}

TEST(ToolsCalcSweep, Ranges) {
  struct Case {
    const char* text;
    std::vector<float> values;
  };
  const Case cases[] = {
      {"0:180:45", {0, 45, 90, 135, 180}},
      {"0:1:0.25", {0, 0.25f, 0.5f, 0.75f, 1}},
      {"10:0:-5", {10, 5, 0}},
      {"0:10:4", {0, 4, 8}},
      {"5:5:1", {5}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseSweep("--phase", c.text).values, c.values) << c.text;
  EXPECT_EQ(ParseSweep("--phase", "0:1:0.1").values.size(), 11u);
  EXPECT_FLOAT_EQ(ParseSweep("--phase", "0:1:0.1").values.back(), 1.0f);
  for (const char* bad : {"0:10", "0:10:0", "0:10:-1", "a:10:1", "0:10:1:2", "0:1e9:0.001"}) {
    EXPECT_THROW(ParseSweep("--phase", bad), ToolError) << bad;
  }
}

// Every row of a sweep is what the panel reports for that one setting.
TEST_F(ToolsCalc, SweepRowsMatchSingleRuns) {
  const Calc sweep = RunCalcTool({"PANEL.ANT", "OMNI10.ANT", "--az2", "120", "--spacing",
                                  "90:180:90", "--phase", "0:180:60", "--csv", "-"});
  ASSERT_EQ(sweep.status, 0) << sweep.err;
  const std::vector<std::string> rows = Lines(sweep.out);
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows[0], "spacing,phase,max_db,max_azimuth,null_db,null_azimuth");
  std::size_t r = 1;
  for (const char* spacing : {"90", "180"}) {
    for (const char* phase : {"0", "60", "120", "180"}) {
      const Calc one = RunCalcTool(
          {"PANEL.ANT", "OMNI10.ANT", "--az2", "120", "--spacing", spacing, "--phase", phase});
      ASSERT_EQ(one.status, 0) << one.err;
      const std::vector<std::string> report = Lines(one.out);
      std::vector<std::string> cells;
      std::istringstream row(rows[r++]);
      for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
      ASSERT_EQ(cells.size(), 6u);
      EXPECT_EQ(cells[0], spacing);
      EXPECT_EQ(cells[1], phase);
      // The panel shows one decimal of what the row gives to two.
      EXPECT_NEAR(std::stof(cells[2]), std::stof(report[0].substr(9, 6)), 0.051f);
      EXPECT_EQ("      AZ: " + cells[3] + " \xC2\xB0", report[1]);
      EXPECT_NEAR(std::stof(cells[4]), std::stof(report[2].substr(9, 6)), 0.051f);
      EXPECT_EQ("      AZ: " + cells[5] + " \xC2\xB0", report[3]);
    }
  }
  // Without --csv, a table with a header line.
  const Calc table = RunCalcTool({"OMNI10.ANT", "OMNI10.ANT", "--phase", "0:90:90"});
  ASSERT_EQ(table.status, 0) << table.err;
  EXPECT_EQ(Lines(table.out).size(), 3u);
  EXPECT_NE(Lines(table.out)[0].find("null az"), std::string::npos);
}

// --svg draws through the one plot writer: north up, bearing = 360 - the reported azimuth, the
// maximum's marker at that bearing, the report's figures on the marks, the description and the
// antennas in the title block, and no label over another.
TEST_F(ToolsCalc, SvgIsACompassPlotWithTheReportsFigures) {
  const Calc calc = RunCalcTool(
      {"PANEL.ANT", "OMNI10.ANT", "--az1", "30", "--desc", "Site A,  sector 1", "--svg", "d.svg"});
  ASSERT_EQ(calc.status, 0) << calc.err;
  const std::string svg = ReadBytes("d.svg");
  ExpectLegible(svg, "lobemap-calc --svg");
  for (const char* css : {"curve", "ring", "ring-label", "direction-label", "north-mark",
                          "max-marker", "null-marker", "beamwidth", "front-to-back", "title"}) {
    EXPECT_FALSE(SvgElementsOf(svg, css).empty()) << css;
  }
  const std::vector<std::string> report = Lines(calc.out);
  // "      AZ: 30 °": the maximum on the reported azimuth 30, the bearing 330.
  const double azimuth = std::stod(report[1].substr(10));
  const double bearing = std::fmod(360 - azimuth, 360);
  const std::size_t ring = SvgElementsOf(svg, "ring").front();
  const double cx = std::stod(SvgAttribute(svg, ring, "cx"));
  const double cy = std::stod(SvgAttribute(svg, ring, "cy"));
  const auto [mx, my] = SvgCircleOf(svg, "max-marker");
  EXPECT_NEAR(std::remainder(std::atan2(mx - cx, cy - my) * 180 / M_PI - bearing, 360), 0, 0.01);
  // The direction labels: 0 above the centre, 90 to its right.
  const auto at = [&](const std::string& text) {
    for (const auto& l : SvgLabels(svg)) {
      if (l.css == "direction-label" && l.text == text) return std::pair(l.x, l.y);
    }
    return std::pair(-1.0, -1.0);
  };
  EXPECT_LT(at("0\xC2\xB0").second, cy);
  EXPECT_GT(at("90\xC2\xB0").first, cx);
  // The marks carry the report's figures (levels to two decimals where the report gives one):
  // "Max gain:  17.2dB" and "max 17.19 dBi at 336.0°", in the unit of the report's unit line
  // ("Levels in dBi (PANEL.ANT states dBi; OMNI10.ANT states no unit ...").
  const std::string max = SvgTextOf(svg, "max-marker");
  EXPECT_NEAR(std::stod(max.substr(4)), std::stod(report[0].substr(9)), 0.05) << max;
  EXPECT_NE(max.find(" dBi at " + std::to_string(static_cast<int>(bearing)) + ".0\xC2\xB0"),
            std::string::npos)
      << max;
  EXPECT_NE(SvgTextOf(svg, "ring-label").find(" dBi"), std::string::npos);
  // The title block: the description with its blanks, both antennas, the settings, the version.
  EXPECT_NE(svg.find("xml:space=\"preserve\""), std::string::npos);
  EXPECT_EQ(SvgTextOf(svg, "title", "Site A"), "Site A,  sector 1");
  EXPECT_NE(SvgTextOf(svg, "title", "ACME Panel 65/17 T6"), "");
  EXPECT_NE(SvgTextOf(svg, "title", "OMNI10.ANT"), "");
  EXPECT_NE(SvgTextOf(svg, "title", "Horizontal diagram (F2): spacing 180\xC2\xB0"), "");
  EXPECT_EQ(SvgTextOf(svg, "title", "lobemap "), std::string("lobemap ") + LOBEMAP_VERSION_TEXT);
  // One closed curve through the 360 degrees.
  const std::size_t curve = SvgElementsOf(svg, "curve").front();
  const std::string d = SvgAttribute(svg, curve, "d");
  EXPECT_EQ(std::count(d.begin(), d.end(), 'L'), 360);  // 0 to 359, and 0 again
  EXPECT_EQ(d.back(), 'Z');

  // The classic orientation: bearing 0 to the right, the labels the program's azimuths.
  ASSERT_EQ(RunCalcTool({"PANEL.ANT", "OMNI10.ANT", "--az1", "30", "--svg", "c.svg",
                         "--classic-orientation"})
                .status,
            0);
  const std::string classic = ReadBytes("c.svg");
  ExpectLegible(classic, "--classic-orientation");
  EXPECT_NE(SvgTextOf(classic, "max-marker")
                .find("at azimuth " + std::to_string(static_cast<int>(azimuth)) + ".0\xC2\xB0"),
            std::string::npos)
      << SvgTextOf(classic, "max-marker");
}

// --vertical: the F8 section as an open curve 20 degrees either side of the axis, the axis at
// the tilt below the horizon; polar or rectangular, labelled horizon, up and down.
TEST_F(ToolsCalc, VerticalSvgMarksTheHorizonAndTheTilt) {
  for (const char* plot : {"polar", "rectangular"}) {
    const Calc calc = RunCalcTool({"PANEL.ANT", "OMNI10.ANT", "--tilt", "5", "--vertical", "--svg",
                                   "v.svg", "--vertical-plot", plot});
    ASSERT_EQ(calc.status, 0) << calc.err;
    const std::string svg = ReadBytes("v.svg");
    ExpectLegible(svg, plot);
    const std::string d = SvgAttribute(svg, SvgElementsOf(svg, "curve").front(), "d");
    EXPECT_EQ(std::count(d.begin(), d.end(), 'L'), 20) << plot;  // 21 points, 340 to 20
    EXPECT_NE(d.back(), 'Z');
    EXPECT_EQ(SvgTextOf(svg, "tilt-marker"), "beam tilt 5.0\xC2\xB0 down");
    EXPECT_NE(SvgTextOf(svg, "direction-label", "0\xC2\xB0 horizon"), "") << plot;
    EXPECT_NE(SvgTextOf(svg, "direction-label", "-90\xC2\xB0 down"), "") << plot;
    EXPECT_NE(SvgTextOf(svg, "direction-label", "+90\xC2\xB0 up"), "") << plot;
    // Antenna 1 alone in the title block.
    EXPECT_EQ(SvgTextOf(svg, "title", "OMNI10.ANT"), "") << plot;
  }
}

TEST_F(ToolsCalc, BadCallsAndProgramErrors) {
  WriteBytes("BIG.ANT", OmniFile("Too loud", "400"));
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {{"PANEL.ANT"}, 2, "lobemap-calc: needs two antenna files\n(lobemap-calc --help)\n"},
      {{"PANEL.ANT", "OMNI10.ANT", "--split", "5"},
       2,
       "lobemap-calc: --split is 1, 2, 3 or 4, not: 5\n"},
      {{"PANEL.ANT", "OMNI10.ANT", "--az1", "12x"},
       2,
       "lobemap-calc: --az1 needs a number, not: 12x\n"},
      {{"PANEL.ANT", "OMNI10.ANT", "--spacing", "1,5"},
       2,
       "lobemap-calc: --spacing needs a number, not: 1,5\n"},
      {{"PANEL.ANT", "OMNI10.ANT", "--tilt"}, 2, "lobemap-calc: --tilt needs a value\n"},
      {{"PANEL.ANT", "OMNI10.ANT", "--frob"}, 2, "lobemap-calc: unknown option --frob\n"},
      {{"PANEL.ANT", "OMNI10.ANT", "--desc", "x"},
       2,
       "lobemap-calc: --desc goes with --out or --svg\n"},
      {{"PANEL.ANT", "OMNI10.ANT", "--range", "30"}, 2, "lobemap-calc: --range goes with --svg\n"},
      {{"PANEL.ANT", "OMNI10.ANT", "--svg", "x.svg", "--range", "0"},
       2,
       "lobemap-calc: --range is 1 to 200 dB, not: 0\n"},
      {{"PANEL.ANT", "OMNI10.ANT", "--svg", "x.svg", "--scale", "linear"},
       2,
       "lobemap-calc: --scale is db or relative-field, not: linear\n"},
      {{"PANEL.ANT", "OMNI10.ANT", "--svg", "x.svg", "--range", "20", "--ring-step", "30"},
       2,
       "lobemap-calc: --ring-step is more than --range\n"},
      {{"PANEL.ANT", "OMNI10.ANT", "--phase", "0:90:10", "--out", "X.ANT"},
       2,
       "lobemap-calc: a sweep prints a table (or --csv); --vertical, --out, --svg and --png are "
       "for one setting\n"},
      {{"PANEL.ANT", "OMNI10.ANT", "--physical", "--png", "x.png"},
       2,
       "lobemap-calc: --png shows the program's own screen, which has no physical model\n"},
      {{"PANEL.ANT", "NONE.ANT"}, 1, "lobemap-calc: "},
      {{"PANEL.ANT", "OMNI10.ANT", "--freq", "0"},
       2,
       "lobemap-calc: --freq must not be 0: a frequency of 0 has no wavelength\n"},
      // 1e-300 MHz is 0 once the program holds it as a single.
      {{"PANEL.ANT", "OMNI10.ANT", "--freq", "1e-300"},
       2,
       "lobemap-calc: --freq 1e-300 is 0 as a single: a frequency of 0 has no wavelength\n"},
      // 400 dB leaves the single range on the field scale: the program's own error.
      {{"BIG.ANT", "OMNI10.ANT", "--out", "Z.ANT"},
       1,
       "lobemap-calc: BIG.ANT:2: the computation fails with overflow (error 6)\n"},
  };
  for (const Case& c : cases) {
    const Calc calc = RunCalcTool(c.args);
    EXPECT_EQ(calc.status, c.status) << calc.err;
    EXPECT_EQ(calc.err.rfind(c.message, 0), 0u) << calc.err;
  }
  EXPECT_FALSE(std::filesystem::exists("X.ANT"));
  EXPECT_FALSE(std::filesystem::exists("Z.ANT"));
}

// A result saved under a name F4 could not load is written, with a warning that says why.
TEST_F(ToolsCalc, WarnsOfANameF4CannotLoad) {
  const Calc long_name = RunCalcTool({"OMNI10.ANT", "OMNI10.ANT", "--out", "SITENORTH1.ANT"});
  EXPECT_EQ(long_name.status, 0);
  EXPECT_NE(long_name.err.find("lobemap-calc: SITENORTH1.ANT: warning: F4 cannot load this name"),
            std::string::npos)
      << long_name.err;
  EXPECT_TRUE(std::filesystem::exists("SITENORTH1.ANT"));
  const Calc short_name = RunCalcTool({"OMNI10.ANT", "OMNI10.ANT", "--out", "SITE1.ANT"});
  EXPECT_EQ(short_name.status, 0);
  EXPECT_EQ(short_name.err, "");
}

TEST_F(ToolsCalc, BinaryEndToEnd) {
  const std::string bin = LOBEMAP_CALC_BIN;
  ASSERT_EQ(std::system((bin + " OMNI10.ANT OMNI10.ANT > report.txt").c_str()), 0);
  EXPECT_EQ(
      ReadBytes("report.txt"),
      "Max gain:  13.0dB\n      AZ: 360 \xC2\xB0\nMax null:-141.2dB\n      AZ: 270 \xC2\xB0\n");
  EXPECT_EQ(std::system((bin + " --help > help.txt").c_str()), 0);
  EXPECT_EQ(ReadBytes("help.txt").rfind("Usage: lobemap-calc ANT1 ANT2", 0), 0u);
  const int status = std::system((bin + " OMNI10.ANT OMNI10.ANT --split 0 2> err.txt").c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

// Output that cannot be delivered is a failure, not silence: standard output on a full device,
// and a file target that is a device, which is refused and left as it was.
TEST_F(ToolsCalc, OutputsThatCannotBeWrittenFail) {
  struct stat full {};
  if (::stat("/dev/full", &full) != 0 || !S_ISCHR(full.st_mode)) GTEST_SKIP() << "no /dev/full";
  const std::string bin = LOBEMAP_CALC_BIN;
  struct Case {
    std::string command;
    const char* message;
  };
  const Case cases[] = {
      {" OMNI10.ANT OMNI10.ANT > /dev/full", "lobemap-calc: standard output: cannot be written"},
      {" OMNI10.ANT OMNI10.ANT --csv - > /dev/full",
       "lobemap-calc: standard output: cannot be written"},
      {" OMNI10.ANT OMNI10.ANT --csv /dev/full",
       "lobemap-calc: /dev/full: is a character device, not a regular file; not replaced"},
      {" OMNI10.ANT OMNI10.ANT --out /dev/full",
       "lobemap-calc: /dev/full: is a character device, not a regular file; not replaced"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const int status = std::system((bin + c.command + " 2> err.txt").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(ReadBytes("err.txt").rfind(c.message, 0), 0u) << ReadBytes("err.txt");
  }
  struct stat after {};
  ASSERT_EQ(::stat("/dev/full", &after), 0);
  EXPECT_TRUE(S_ISCHR(after.st_mode));
}

}  // namespace
}  // namespace lobemap::tools
