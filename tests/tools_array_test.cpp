// lobemap-array: its site files and errors, its outputs read back, and its engine held to the
// classic program's own sums on two antenna files.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "antenna_test_support.h"
#include "engine/array_pattern_file.h"
#include "engine/array_site_file.h"
#include "engine/pattern_convert.h"
#include "engine/tool_error.h"
#include "model/array_antenna_file.h"
#include "model/array_diagram.h"
#include "model/msi_format.h"
#include "support/array_tool.h"
#include "support/file_bytes.h"
#include "support/svg_reading.h"
#include "tools/array_command.h"
#include "tools/calc_command.h"
#include "tools/convert_command.h"

namespace lobemap::tools {

using namespace lobemap::engine;
namespace {

using lobemap::testing::ExpectLegible;
using lobemap::testing::SvgAttribute;
using lobemap::testing::SvgCircleOf;
using lobemap::testing::SvgElementsOf;
using lobemap::testing::SvgLabels;
using lobemap::testing::SvgTextOf;

using lobemap::testing::InTempDir;
using lobemap::testing::ReadBytes;
using lobemap::testing::RunArrayTool;
using lobemap::testing::ToolRun;
using lobemap::testing::WriteBytes;

std::string FixturePath(const std::string& name) {
  return std::string(LOBEMAP_FIXTURES) + "/" + name;
}

// The field column (the third) of every row of lobemap-calc's CSV, by index.
std::vector<double> CalcFields(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  std::vector<std::string> all = args;
  all.insert(all.end(), {"--csv", "-"});
  EXPECT_EQ(RunCalc(all, out, err), 0) << err.str();
  std::vector<double> fields;
  std::istringstream in(out.str());
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    std::istringstream row(line);
    std::string cell;
    for (int k = 0; k < 3; ++k) std::getline(row, cell, ',');
    fields.push_back(std::stod(cell));
  }
  return fields;
}

// The x and y of the SVG text element that writes `label`.
std::pair<double, double> LabelAt(const std::string& svg, const std::string& label) {
  const auto end = svg.find(">" + label + "</text>");
  if (end == std::string::npos) return {-1, -1};
  const auto start = svg.rfind("<text", end);
  const double x = std::stod(svg.substr(svg.find(" x=\"", start) + 4));
  const double y = std::stod(svg.substr(svg.find(" y=\"", start) + 4));
  return {x, y};
}

// A pattern file read as a site reads it, the reference found from the block; it must give no
// warnings.
AntennaPattern LoadQuietly(const std::string& path, GainUnit unit) {
  std::vector<std::string> warnings;
  AntennaPattern pattern = LoadPatternFile(path, unit, std::nullopt, warnings);
  EXPECT_TRUE(warnings.empty()) << path << ": " << (warnings.empty() ? "" : warnings[0]);
  return pattern;
}

class ToolsArray : public InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    // The panel of panel_t6.msi with its vertical section about the horizon, 3 dB higher 6
    // degrees down than on its axis (as converters wrote it before the axis followed the beam).
    std::filesystem::copy_file(FixturePath("antenna/panel_offaxis.ant"), "PANEL.ANT");
    const std::string skewed = FixturePath("array/skewed.msi");
    WriteAntennaFigures(AntennaFromMsi(ParseMsi(ReadBytes(skewed), skewed), {}, "p").figures,
                        (dir() / "SKEWED.ANT").string());
    std::string omni = "Omni 10\r\n";
    for (int n = 0; n <= 36; ++n) omni += "  10.00\r\n";
    WriteBytes("OMNI10.ANT", omni);
  }
};

// One classic setting: the two files, their azimuths, the spacing and antenna 2's phase.
struct ClassicCase {
  const char* ant1;
  double az1;
  const char* ant2;
  double az2;
  double spacing;
  double phase;
};

// The classic program's setting as a site: its index i is bearing i and its azimuth z the
// bearing 360 - z (its screen labels run counter-clockwise); its spacing in degrees puts
// antenna 2 that many electrical degrees west of antenna 1 (bearing 270), and its phase is
// antenna 2's lag.
ArraySite ClassicSite(const ClassicCase& c, SumConvention sum) {
  ArraySite site;
  site.frequency_mhz = 875;
  site.sum = sum;
  site.method = CombineMethod::kWeighted;
  site.normalise = Normalisation::kNone;  // lobemap-calc --physical is the pattern product
  // In lobemap-calc's unit: antenna 1's, or antenna 2's when antenna 1 states none (dBi when
  // neither does); a file that states none is taken in it, one that states the other is
  // converted.
  const std::optional<GainUnit> noted1 = NotedUnitOf(ReadBytes(c.ant1));
  const std::optional<GainUnit> noted2 = NotedUnitOf(ReadBytes(c.ant2));
  site.unit = noted1 ? *noted1 : noted2.value_or(GainUnit::kDbi);
  ArrayAntenna a1;
  a1.pattern = LoadQuietly(c.ant1, site.unit);
  a1.bearing = std::fmod(360 - c.az1, 360);
  ArrayAntenna a2;
  a2.pattern = LoadQuietly(c.ant2, site.unit);
  a2.bearing = std::fmod(360 - c.az2, 360);
  a2.position = {-DegreesToMetres(c.spacing, site.frequency_mhz), 0, 0};
  a2.phase = c.phase;
  site.antennas = {a1, a2};
  return site;
}

// At every whole degree the classic sum gives lobemap-calc's figures and the physical sum those
// of lobemap-calc --physical, within 0.01 dB (the classic program works in single precision).
TEST_F(ToolsArray, TwoAntennaFilesAgreeWithTheClassicProgram) {
  const ClassicCase cases[] = {
      {"PANEL.ANT", 0, "OMNI10.ANT", 0, 180, 0},
      {"PANEL.ANT", 30, "OMNI10.ANT", 200, 120, 45},
      {"PANEL.ANT", 90, "PANEL.ANT", 270, 90, 90},
      {"SKEWED.ANT", 45, "PANEL.ANT", 300, 250, -60},
      {"SKEWED.ANT", 10, "SKEWED.ANT", 120, 30, 170},
      {"PANEL.ANT", 355, "SKEWED.ANT", 5, 400, 20},
  };
  for (const ClassicCase& c : cases) {
    const std::vector<std::string> args = {c.ant1,      c.ant2,
                                           "--az1",     std::to_string(c.az1),
                                           "--az2",     std::to_string(c.az2),
                                           "--spacing", std::to_string(c.spacing),
                                           "--phase",   std::to_string(c.phase)};
    for (SumConvention sum : {SumConvention::kClassic, SumConvention::kPhysical}) {
      std::vector<std::string> calc_args = args;
      if (sum == SumConvention::kPhysical) calc_args.push_back("--physical");
      const std::vector<double> fields = CalcFields(calc_args);
      ASSERT_EQ(fields.size(), 361u);
      const Array array(ClassicSite(c, sum));
      for (std::size_t i = 0; i < fields.size(); ++i) {
        // The classic level: 10 log10(field / 10) with the split at 1.
        const double classic = 10 * std::log10(fields[i] / 10);
        EXPECT_NEAR(array.GainDb(static_cast<double>(i), 0), classic, 0.01)
            << c.ant1 << " " << c.az1 << " " << c.ant2 << " " << c.az2 << " spacing " << c.spacing
            << " phase " << c.phase << (sum == SumConvention::kClassic ? " classic" : " physical")
            << " index " << i;
      }
    }
  }
}

// The model reads an antenna file's bytes to the same cuts as the tool's file reader.
TEST_F(ToolsArray, ModelReadsAntennaFilesAsTheToolDoes) {
  for (const char* name : {"PANEL.ANT", "SKEWED.ANT", "OMNI10.ANT"}) {
    const AntennaPattern tool = LoadQuietly(name, GainUnit::kDbd);
    const AntennaPattern model = PatternFromAntennaBytes(ReadBytes(name), tool.unit);
    EXPECT_EQ(model.gain, tool.gain) << name;
    for (double a = 0; a < 360; a += 0.5) {
      EXPECT_EQ(model.horizontal.At(a), tool.horizontal.At(a)) << name << " " << a;
      EXPECT_EQ(model.vertical.At(a), tool.vertical.At(a)) << name << " " << a;
    }
  }
  // PANEL.ANT (from panel_t6.msi): 17.1 dBi straight ahead; its vertical figures relative to the
  // horizon figure 14.1, so 3 dB more 6 degrees down; SKEWED.ANT has no vertical section.
  const AntennaPattern panel = PatternFromAntennaBytes(ReadBytes("PANEL.ANT"), GainUnit::kDbi);
  EXPECT_NEAR(panel.gain, 17.1, 1e-5);
  EXPECT_NEAR(panel.vertical.At(6), -3.0, 1e-5);
  EXPECT_TRUE(PatternFromAntennaBytes(ReadBytes("SKEWED.ANT"), GainUnit::kDbd).vertical.empty());
  EXPECT_THROW(PatternFromAntennaBytes("Short\r\n1\r\n2\r\n", GainUnit::kDbd),
               std::invalid_argument);
}

TEST_F(ToolsArray, SiteFileOverridesAndSpacingAlongTheAxis) {
  WriteBytes("site.toml",
             "frequency = 300\nunit = \"dBi\"\naxis = 90\nspacing_deg = 90\n"
             "[[antenna]]\npattern = \"" +
                 FixturePath("array/isotropic.msi") +
                 "\"\n"
                 "[[antenna]]\npattern = \"" +
                 FixturePath("array/isotropic.msi") +
                 "\"\n"
                 "phase = 0\npower_db = -3\n");
  const SiteFile file = ReadSiteFile("site.toml", {"antenna.2.phase=90", "antenna.2.power_db=0"});
  ASSERT_EQ(file.site.antennas.size(), 2u);
  EXPECT_EQ(file.name, "site");
  // A quarter wave at 300 MHz: 299.792458 / 300 / 4 m east of antenna 1.
  EXPECT_NEAR(file.site.antennas[1].position.east, 0.24982705, 1e-8);
  EXPECT_NEAR(file.site.antennas[1].position.north, 0, 1e-12);
  EXPECT_EQ(file.site.antennas[1].phase, 90);
  EXPECT_EQ(file.site.antennas[1].power, 1);
  // The cardioid of the textbook case: maximum east, 3.01 dBi.
  const ToolRun run =
      RunArrayTool({"site.toml", "--set", "antenna.2.phase=90", "--set", "antenna.2.power_db=0"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("maximum                3.01 dBi at bearing 90.0\xC2\xB0"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("deepest null           -inf dBi at bearing 270.0\xC2\xB0"),
            std::string::npos)
      << run.out;
}

// Every error names the file, the line and the key (or the override), with status 2.
TEST_F(ToolsArray, SiteErrorsNameTheFileTheLineAndTheKey) {
  const std::string iso = "pattern = \"" + FixturePath("array/isotropic.msi") + "\"\n";
  struct Case {
    std::string text;
    std::vector<std::string> sets;
    std::string message;
  };
  const Case cases[] = {
      {"frequency = 100\n[[antenna]]\n" + iso + "phase = \"late\"\n",
       {},
       "s.toml:4: antenna.1.phase: expected a number"},
      {"frequency = 100\n[[antenna]]\n" + iso + "phse = 3\n",
       {},
       "s.toml:4: antenna.1.phse: unknown key"},
      {"frequency = 0\n[[antenna]]\n" + iso, {}, "s.toml:1: frequency: must be above 0 MHz"},
      {"[[antenna]]\n" + iso, {}, "s.toml:1: frequency: missing"},
      {"frequency = 100\nunit = \"dB\"\n[[antenna]]\n" + iso,
       {},
       "s.toml:2: unit: expected one of \"dBd\", \"dBi\""},
      {"frequency = 100\n[[antenna]]\n" + iso + "power = 1\npower_db = 2\n",
       {},
       "s.toml:5: antenna.1.power_db: give power or power_db"},
      {"frequency = 100\n[[antenna]]\nbearing = 3\n", {}, "antenna.1.pattern: missing"},
      {"frequency = 100\n[[antenna]]\n" + iso + "position = [1, 2]\n",
       {},
       "s.toml:4: antenna.1.position: expected [east, north, up]"},
      {"frequency = 100\n[[antenna]\n", {}, "s.toml:2: "},
      {"frequency = 100\n[[antenna]]\n" + iso,
       {"antenna.1.bearing=north"},
       "--set antenna.1.bearing=north: antenna.1.bearing: expected a number"},
      {"frequency = 100\n[[antenna]]\n" + iso,
       {"antenna.3.phase=1"},
       "--set antenna.3.phase=1: antenna needs a number from 1 to 2"},
      {"frequency = 100\n[[antenna]]\npattern = \"missing.msi\"\n",
       {},
       "missing.msi: cannot be opened for reading (s.toml:3: antenna.1.pattern)"},
      // Outside quotes and comments TOML allows ASCII alone (the TOML reader met a key holding
      // U+FEFB with undefined behaviour), and a backslash escapes ASCII alone.
      {"freque\xEF\xBB\xBBncy = 100\n[[antenna]]\n" + iso,
       {},
       "s.toml:1: the byte 0xEF outside quotes and comments: keys, numbers and words are ASCII "
       "(a text goes in quotes)"},
      {"frequency = 100\n\nname = \"a\\\xC3\xA9\"\n[[antenna]]\n" + iso,
       {},
       "s.toml:3: a backslash before a character beyond ASCII, which is no escape"},
      {"frequency = 100\nname = \"a\xFF\"\n[[antenna]]\n" + iso,
       {},
       "s.toml:2: a text that is not UTF-8"},
      {"frequency = 100\n[[antenna]]\n" + iso,
       {"name=\"a\\\xC3\xA9\""},
       "--set name=\"a\\\xC3\xA9\": a backslash before a character beyond ASCII, which is no "
       "escape"},
      {"frequency = 100\nnormalise = \"yes\"\n[[antenna]]\n" + iso,
       {},
       "s.toml:2: normalise: expected one of \"power\", \"none\""},
      {"frequency = 100\nclassic_sum = true\nnormalise = \"power\"\n[[antenna]]\n" + iso,
       {},
       "s.toml:3: normalise: the classic sum is not a power"},
      {"frequency = 100\ntransmitter_power_w = 1000\ntransmitter_power_dbw = 30\n[[antenna]]\n" +
           iso,
       {},
       "s.toml:3: transmitter_power_dbw: give transmitter_power_w or transmitter_power_dbw"},
      {"frequency = 100\ntransmitter_power_w = 0\n[[antenna]]\n" + iso,
       {},
       "s.toml:2: transmitter_power_w: must be above 0 W"},
      {"frequency = 100\n[[antenna]]\n" + iso,
       {"antenna.1.loss_db=lots"},
       "--set antenna.1.loss_db=lots: antenna.1.loss_db: expected a number"},
  };
  for (const Case& c : cases) {
    WriteBytes("s.toml", c.text);
    std::vector<std::string> args = {"s.toml"};
    for (const std::string& s : c.sets) args.insert(args.end(), {"--set", s});
    const ToolRun run = RunArrayTool(args);
    EXPECT_NE(run.status, 0) << c.text;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.text << "\n" << run.err;
  }
  // Other characters stand in texts of every form (the TOML reader is given their escapes) and
  // in comments; an override's value with them outside quotes is a text.
  const struct {
    std::string value;  // of name, as the site file gives it
    std::string name;   // as read
  } texts[] = {
      {"\"\"\"a \\\n  \xC3\xA9\"\"\"", "a \xC3\xA9"},
      {"'M\\\xC3\xA2\"t'", "M\\\xC3\xA2\"t"},
      {"'''\xF0\x9F\x93\xA1 \"\"'''", "\xF0\x9F\x93\xA1 \"\""},
      {"\"\\\"\xC3\xA9\\u00e9\"", "\"\xC3\xA9\xC3\xA9"},
  };
  for (const auto& t : texts) {
    WriteBytes("s.toml", "frequency = 100\nname = " + t.value + "\n[[antenna]]\n" + iso);
    EXPECT_EQ(ReadSiteFile("s.toml", {}).name, t.name) << t.value;
  }
  WriteBytes("s.toml",
             "# M\xC3\xA2t 3\nname = \"M\xC3\xA2t\"\nfrequency = 100\n[[antenna]]\n" + iso);
  ToolRun run = RunArrayTool({"s.toml"});
  EXPECT_EQ(run.out.rfind("M\xC3\xA2t: 1 antenna", 0), 0u) << run.err;
  run = RunArrayTool({"s.toml", "--set", "name=M\xC3\xA2t 4"});
  EXPECT_EQ(run.out.rfind("M\xC3\xA2t 4: 1 antenna", 0), 0u) << run.err;
  WriteBytes("s.toml", cases[0].text);
  EXPECT_EQ(RunArrayTool({"s.toml"}).status, kExitBadInput);
  EXPECT_EQ(RunArrayTool({"none.toml"}).status, kExitFailure);
  EXPECT_EQ(RunArrayTool({"s.toml", "--step", "0.7"}).status, kExitBadInput);
  EXPECT_EQ(RunArrayTool({"s.toml", "--no-such-option"}).status, kExitBadInput);
  // ERP needs a transmitter; the classic sum is never normalised.
  WriteBytes("s.toml", "frequency = 100\n[[antenna]]\n" + iso);
  EXPECT_EQ(RunArrayTool({"s.toml", "--erp"}).err,
            "lobemap-array: s.toml: --erp needs the site's transmitter_power_w or "
            "transmitter_power_dbw\n");
  EXPECT_EQ(RunArrayTool({"s.toml", "--classic-sum", "--normalise", "power"}).status,
            kExitBadInput);
  EXPECT_EQ(RunArrayTool({"s.toml", "--fb-sector", "400"}).status, kExitBadInput);
}

// ERP and EIRP from a stated power and losses: 2 kW (33.01 dBW) less 1 dB of feeder, through
// one isotropic antenna with 0.5 dB of its own: -2.65 dBd and 33.01 - 1 - 2.65 = 29.36 dBW ERP
// (0.863 kW) in every direction; in dBi, EIRP 31.51 dBW (1.41589 kW). Every CSV row carries it;
// the report names it.
TEST_F(ToolsArray, RadiatedPowerInTheReportAndTheCsv) {
  WriteBytes("s.toml",
             "frequency = 100\ntransmitter_power_dbw = 33.0103\nloss_db = 1\n"
             "[[antenna]]\npattern = \"" +
                 FixturePath("array/isotropic.msi") + "\"\nloss_db = 0.5\n");
  ToolRun run = RunArrayTool({"s.toml", "--erp", "--csv", "-"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> rows = lobemap::testing::TextLines(run.out);
  ASSERT_EQ(rows.size(), 361u);
  EXPECT_EQ(rows[0], "bearing_deg,level_dBd,ERP_dBW,ERP_kW");
  EXPECT_EQ(rows[1], "0.0,-2.65,29.36,0.863038");  // 2000 W x 10^(-3.65/10) = 863.0 W
  EXPECT_EQ(rows[200], rows[1].replace(0, 3, "199.0"));
  run = RunArrayTool({"s.toml", "--erp", "--dbi"});
  EXPECT_NE(run.out.find("EIRP (over isotropic, from dBi levels): transmitter 2000 W (33.01 dBW), "
                         "loss 1.00 dB\n  at the maximum         31.51 dBW (1.41589 kW)"),
            std::string::npos)
      << run.out;
  // The plots' rings carry the ERP too: the ring at 0 dBd is 33.01 - 1 = 32.0 dBW.
  ASSERT_EQ(RunArrayTool({"s.toml", "--erp", "--svg", "e.svg"}).status, 0);
  EXPECT_NE(ReadBytes("e.svg").find(">0 dBd / 32.0 dBW ERP<"), std::string::npos);
  // The relative field of an omni: 1.000 everywhere, and its circularity 0.
  run = RunArrayTool({"s.toml", "--relative-field", "-"});
  rows = lobemap::testing::TextLines(run.out);
  ASSERT_EQ(rows.size(), 721u);
  EXPECT_EQ(rows[0], "diagram,angle_deg,relative_field");
  EXPECT_EQ(rows[1], "horizontal,0.0,1.000");
  EXPECT_EQ(rows[361], "vertical,0.0,1.000");
  EXPECT_NE(RunArrayTool({"s.toml"}).out.find("  circularity            0.00 dB"),
            std::string::npos);
}

// A site of one antenna with this pattern at this bearing, levels in dBi; `extra` adds lines to
// the antenna's table.
void WriteOneAntennaSite(const std::string& pattern, double bearing,
                         const std::string& extra = "") {
  WriteBytes("one.toml", "frequency = 900\nunit = \"dBi\"\n[[antenna]]\npattern = \"" +
                             FixturePath("msi/" + pattern) +
                             "\"\nbearing = " + std::to_string(bearing) + "\n" + extra);
}

// The zenith-referenced omni is turned to the horizon as lobemap-convert turns it, with its
// warning on standard error; the options and the `vertical` key force either reading.
TEST_F(ToolsArray, ZenithReferencedPatternReadFromTheHorizon) {
  const std::string path = FixturePath("msi/omni_zenith.msi");
  struct Case {
    std::string key;  // the antenna's `vertical` line
    std::vector<std::string> options;
    const char* horizon_row;  // the horizontal CSV's row at bearing 0
    const char* warning;      // on standard error; empty: none
  };
  // omni_zenith.msi: GAIN 10 dBi, HORIZONTAL row "0 0"; VERTICAL rows "90 0" (the horizon
  // counted from the zenith) and "0 50" (straight up, or the horizon read from it).
  const Case cases[] = {
      {"", {}, "0.0,10.00", ": warning: VERTICAL counts its angles from the zenith"},
      {"", {"--vertical-zenith"}, "0.0,10.00", ""},
      {"",
       {"--vertical-horizon"},
       "0.0,-40.00",
       ": warning: VERTICAL looks counted from the zenith"},
      {"vertical = \"zenith\"\n", {}, "0.0,10.00", ""},
      {"vertical = \"horizon\"\n", {}, "0.0,-40.00", ": warning: VERTICAL looks counted"},
      {"vertical = \"horizon\"\n", {"--vertical-zenith"}, "0.0,10.00", ""},
  };
  for (const Case& c : cases) {
    WriteOneAntennaSite("omni_zenith.msi", 0, c.key);
    std::vector<std::string> args = {"one.toml", "--csv", "-"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const ToolRun run = RunArrayTool(args);
    ASSERT_EQ(run.status, 0) << c.key << run.err;
    EXPECT_NE(run.out.find("\n" + std::string(c.horizon_row) + "\n"), std::string::npos)
        << c.key << run.out.substr(0, 60);
    if (*c.warning == '\0') {
      EXPECT_EQ(run.err, "") << c.key;
    } else {
      EXPECT_EQ(run.err.rfind("lobemap-array: " + path + c.warning, 0), 0u) << c.key << run.err;
    }
  }
  // The zenith omni's horizon is its maximum all round: HORIZONTAL rows 0 at 0 and 180. Two
  // of them at one place in phase radiate as one: 10 dBi normalised to the radiated power,
  // the pattern product 10 dBi + 10 log10(2) = 13.01 dBi; the file's warning once.
  WriteOneAntennaSite("omni_zenith.msi", 0, "[[antenna]]\npattern = \"" + path + "\"\n");
  const ToolRun run = RunArrayTool({"one.toml"});
  EXPECT_NE(run.out.find("maximum                10.00 dBi at bearing 0.0\xC2\xB0"),
            std::string::npos)
      << run.out;
  EXPECT_NE(RunArrayTool({"one.toml", "--normalise", "none"})
                .out.find("maximum                13.01 dBi at bearing 0.0\xC2\xB0"),
            std::string::npos);
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_EQ(RunArrayTool({"one.toml", "--vertical-zenith", "--vertical-horizon"}).status,
            kExitBadInput);
  WriteOneAntennaSite("omni_zenith.msi", 0, "vertical = \"nadir\"\n");
  EXPECT_NE(
      RunArrayTool({"one.toml"})
          .err.find("one.toml:6: antenna.1.vertical: expected one of \"horizon\", \"zenith\""),
      std::string::npos);
  WriteBytes("one.toml",
             "frequency = 900\n[[antenna]]\npattern = \"PANEL.ANT\"\n"
             "vertical = \"zenith\"\n");
  EXPECT_NE(RunArrayTool({"one.toml"}).err.find("one.toml:4: antenna.1.vertical: is for a .msi"),
            std::string::npos);
}

// An electrical tilt stays where the file puts it: the vertical diagram at the antenna's
// bearing has its maximum at the file's own angle, the horizon level is the file's row there.
TEST_F(ToolsArray, ElectricalTiltStaysInTheFilesFrame) {
  struct Case {
    const char* file;
    double bearing;
    const char* maximum;  // the report's line of the vertical diagram
    const char* horizon;  // its horizontal diagram's maximum at the horizon
  };
  const Case cases[] = {
      // panel_t6.msi: GAIN 17.1 dBi, VERTICAL row "6 0.0" (6 degrees down), "0 3.0" on the
      // horizon; HORIZONTAL row "0 0.0".
      {"panel_t6.msi", 120, "17.10 dBi at angle 6.0", "14.10 dBi at bearing 120.0"},
      // panel_up3.msi: GAIN 15.0 dBi, VERTICAL row "357 0" (3 up), "0 1.2".
      {"panel_up3.msi", 200, "15.00 dBi at angle 357.0", "13.80 dBi at bearing 200.0"},
      // panel_flat.pln: GAIN 11.85 dBd = 14.00 dBi, VERTICAL row "0 0".
      {"panel_flat.pln", 300, "14.00 dBi at angle 0.0", "14.00 dBi at bearing 300.0"},
  };
  for (const Case& c : cases) {
    WriteOneAntennaSite(c.file, c.bearing);
    const ToolRun run = RunArrayTool({"one.toml"});
    ASSERT_EQ(run.status, 0) << c.file << run.err;
    EXPECT_EQ(run.err, "") << c.file;
    const auto vertical = run.out.find("Vertical diagram at bearing ");
    ASSERT_NE(vertical, std::string::npos) << run.out;
    EXPECT_NE(run.out.find("maximum                " + std::string(c.maximum), vertical),
              std::string::npos)
        << c.file << "\n"
        << run.out;
    EXPECT_LT(run.out.find("maximum                " + std::string(c.horizon)), vertical)
        << c.file << "\n"
        << run.out;
  }
  // panel_t6.msi seen from 6 degrees below the horizon: its GAIN at its bearing.
  WriteOneAntennaSite("panel_t6.msi", 120);
  const ToolRun run = RunArrayTool({"one.toml", "--elevation", "-6"});
  EXPECT_NE(run.out.find("maximum                17.10 dBi at bearing 120.0"), std::string::npos)
      << run.out;
}

// A file at 0.1 degrees is used row by row; a byte-order mark stays out of the name; the
// conversion's warnings about rows come out as the tool's.
TEST_F(ToolsArray, VendorFilesAtTheirOwnResolution) {
  WriteOneAntennaSite("panel_fine.msi", 0);
  const ToolRun run =
      RunArrayTool({"one.toml", "--bearing", "0", "--step", "0.1", "--vertical-csv", "-"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // panel_fine.msi: GAIN 16.5 dBi; VERTICAL rows "0.7 10.80", "3.7 0.30" and "4.3 0.00".
  for (const char* row : {"\n0.7,5.70\n", "\n3.7,16.20\n", "\n4.3,16.50\n"}) {
    EXPECT_NE(run.out.find(row), std::string::npos) << row;
  }
  // bom_omni.msi: a UTF-8 mark before "NAME BOM omni 3 dBd", GAIN 3 (dBd, the format's own).
  const AntennaPattern bom = LoadQuietly(FixturePath("msi/bom_omni.msi"), GainUnit::kDbi);
  EXPECT_EQ(bom.name, "BOM omni 3 dBd");
  EXPECT_EQ(bom.gain, 3);
  EXPECT_EQ(bom.unit, GainUnit::kDbd);
  // No 0 degree row and a gain above GAIN: both said, the file still read.
  WriteBytes("odd.msi", "NAME odd\nGAIN 5\nHORIZONTAL 2\n10 -0.5\n180 20\n");
  WriteBytes("odd.toml", "frequency = 900\n[[antenna]]\npattern = \"odd.msi\"\n");
  const ToolRun odd = RunArrayTool({"odd.toml"});
  EXPECT_EQ(odd.status, 0) << odd.err;
  EXPECT_NE(odd.err.find("lobemap-array: odd.msi: warning: HORIZONTAL has no row at 0"),
            std::string::npos)
      << odd.err;
  EXPECT_NE(odd.err.find("lobemap-array: odd.msi: warning: HORIZONTAL has 1 row of negative"),
            std::string::npos)
      << odd.err;
}

// The command line is read as every tool reads it, and a report that cannot reach standard
// output is a failure (as on a full disk), not a silent success.
TEST_F(ToolsArray, WrongCallsAndUnwritableOutputFail) {
  const std::string site = FixturePath("array/four_panels.toml");
  const struct {
    std::vector<std::string> args;
    const char* message;
  } calls[] = {
      {{site, "--bogus"}, "lobemap-array: unknown option --bogus\n"},
      {{site, "--step"}, "lobemap-array: --step needs a value\n"},
      {{site, "other.toml"}, "lobemap-array: one argument too many: other.toml\n"},
      {{site, "--elevation=x"}, "lobemap-array: --elevation takes DEG, not: x\n"},
      // In lobemap-calc's words.
      {{site, "-j", "0"}, "lobemap-array: -j is a number of threads from 1 to 1024, not: 0\n"},
      {{site, "--jobs=x"}, "lobemap-array: -j is a number of threads from 1 to 1024, not: x\n"},
      {{site, "--find", "--null", "9", "--top", "101"},
       "lobemap-array: --top is a number of settings from 1 to 100, not: 101\n"},
      {{site, "--dbd=no!"}, "lobemap-array: --dbd is a flag (true or false), not: no!\n"},
      {{}, "lobemap-array: SITE is required\n(lobemap-array --help)\n"},
  };
  for (const auto& c : calls) {
    const ToolRun run = RunArrayTool(c.args);
    EXPECT_EQ(run.status, kExitBadInput) << c.message;
    EXPECT_EQ(run.err, c.message);
  }
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{site}, std::vector<std::string>{site, "--csv", "-"}}) {
    std::ostream unwritable(nullptr);
    std::ostringstream err;
    EXPECT_EQ(RunArray(args, unwritable, err), kExitFailure) << args.size();
    EXPECT_EQ(err.str(), "lobemap-array: standard output: cannot be written\n");
  }
}

// An option given twice takes its last value, as a shell alias with an option added expects;
// a value refused by its check says what the option takes.
TEST_F(ToolsArray, AnOptionGivenTwiceTakesTheLast) {
  const std::string site = FixturePath("array/four_panels.toml");
  const struct {
    std::vector<std::string> twice, last;
  } cases[] = {
      {{"--step", "90", "--step", "45"}, {"--step", "45"}},
      {{"--normalise", "none", "--normalise", "power"}, {"--normalise", "power"}},
      {{"--method", "weighted", "--method", "sum", "--elevation", "5", "--elevation", "-5"},
       {"--method", "sum", "--elevation", "-5"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> twice = {site, "--csv", "-"}, last = twice;
    twice.insert(twice.end(), c.twice.begin(), c.twice.end());
    last.insert(last.end(), c.last.begin(), c.last.end());
    const ToolRun run = RunArrayTool(twice);
    ASSERT_EQ(run.status, 0) << c.twice[0] << ": " << run.err;
    EXPECT_EQ(run.out, RunArrayTool(last).out) << c.twice[0];
  }
  // The search's limits in the engine's words, which Python gives for the same values; a
  // negative seed is refused, not wrapped round to 2^64 - 1.
  const struct {
    std::vector<std::string> args;
    std::string err;
  } refused[] = {
      {{"--time", "-1"}, "--time is a time in seconds above 0, not: -1"},
      {{"--max-evals", "0"}, "--max-evals is a number of evaluations from 1 to 100000000, not: 0"},
      {{"--seed", "-1"}, "--seed is a whole number from 0 to 18446744073709551615, not: -1"},
  };
  for (const auto& r : refused) {
    std::vector<std::string> args = {site, "--find", "--null", "90"};
    args.insert(args.end(), r.args.begin(), r.args.end());
    const ToolRun run = RunArrayTool(args);
    EXPECT_EQ(run.status, 2) << r.args[0];
    EXPECT_EQ(run.err, "lobemap-array: " + r.err + "\n");
  }
}

// The .msi of the array reads back: through ParseMsi and lobemap-convert, GAIN its maximum,
// its rows the diagrams' attenuations below it; the CSVs give the engine's levels.
TEST_F(ToolsArray, OutputsReadBack) {
  const std::string site = FixturePath("array/four_panels.toml");
  ToolRun run = RunArrayTool({site, "--msi", "array.msi", "--svg", "h.svg", "--vertical-svg",
                              "v.svg", "--csv", "h.csv", "--grid", "g.csv", "--grid-step", "10"});
  ASSERT_EQ(run.status, 0) << run.err;
  const MsiPattern msi = ParseMsi(ReadBytes("array.msi"), "array.msi");
  ASSERT_EQ(msi.horizontal.size(), 360u);
  ASSERT_EQ(msi.vertical.size(), 360u);
  EXPECT_EQ(msi.gain_unit, GainUnit::kDbi);
  EXPECT_EQ(msi.horizontal[0].value, 0.0f);  // the main direction, on the maximum's cone
  const SiteFile file = ReadSiteFile(site, {});
  const Array array(file.site);
  const DiagramFigures v = FiguresOf(VerticalDiagram(array, 0, 1));
  // four_panels.toml: the maximum lies at bearing 0, 6 degrees down (panel_t6's beam).
  EXPECT_NEAR(static_cast<double>(msi.gain), v.max_level, 0.005);
  EXPECT_NEAR(msi.vertical[6].value, 0, 0.005);
  EXPECT_NEAR(msi.vertical[20].value, static_cast<double>(msi.gain) - array.GainDb(0, -20), 0.005);
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunConvert({"array.msi", "ARRAY.ANT"}, out, err), 0) << err.str();
  EXPECT_EQ(ReadBytes("h.csv").substr(0, 26), "bearing_deg,level_dBi\n0.0,");
  const std::string svg = ReadBytes("h.svg");
  EXPECT_NE(svg.find(" dBi</text>"), std::string::npos);  // rings labelled with the unit
  // Compass: north (0) above the centre (340, 300), east (90) to its right.
  EXPECT_LT(LabelAt(svg, "0\xC2\xB0").second, 300);
  EXPECT_GT(LabelAt(svg, "90\xC2\xB0").first, 340);
  // The classic orientation: bearing 0 to the right labelled 0, bearing 270 above labelled 90.
  ASSERT_EQ(RunArrayTool({site, "--svg", "c.svg", "--classic-orientation"}).status, 0);
  const std::string classic = ReadBytes("c.svg");
  EXPECT_GT(LabelAt(classic, "0\xC2\xB0").first, 340);
  EXPECT_LT(LabelAt(classic, "90\xC2\xB0").second, 300);
  EXPECT_NE(ReadBytes("g.csv").find("\n-90.0,"), std::string::npos);
  // CSV on standard output alone.
  run = RunArrayTool({site, "--csv", "-", "--step", "0.5"});
  EXPECT_EQ(run.out.rfind("bearing_deg,level_dBi\n0.0,", 0), 0u);
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 721);
  EXPECT_EQ(RunArrayTool({"--version"}).out.rfind("lobemap-array 1.", 0), 0u);
  const std::string help = RunArrayTool({"--help"}).out;
  EXPECT_NE(help.find("positive lagging"), std::string::npos);
}

// The site's name is the --msi file's NAME: one the line holds as it is (a long one too) reads
// back the same; one it would change (letters with accents, runs of blanks) is refused with
// --msi before anything is written, and taken without it.
TEST_F(ToolsArray, MsiNameReadsBackOrIsRefused) {
  std::filesystem::copy_file(FixturePath("array/isotropic.msi"), "iso.msi");
  const std::string rest = "\nfrequency = 900\n[[antenna]]\npattern = \"iso.msi\"\n";
  const std::string long_name(5000, 'A');
  for (const std::string& name : {std::string("Mast 7, sector 2 (900 MHz)"), long_name}) {
    WriteBytes("site.toml", "name = \"" + name + "\"" + rest);
    const ToolRun run = RunArrayTool({"site.toml", "--msi", "site.msi"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ParseMsi(ReadBytes("site.msi"), "site.msi").name, name);
    std::filesystem::remove("site.msi");
  }
  struct Case {
    std::string name;     // in the site file, UTF-8
    std::string written;  // what the NAME line would read
  };
  const Case cases[] = {
      {"M\xC3\xA2t 3", "Mat 3"}, {"Sector  1", "Sector 1"},       {" Sector 1", "Sector 1"},
      {"Sector 1 ", "Sector 1"}, {"\xCE\xA9 array", "Ohm array"},
  };
  for (const Case& c : cases) {
    WriteBytes("site.toml", "\n# a comment\nname = \"" + c.name + "\"" + rest);
    ToolRun run = RunArrayTool({"site.toml", "--msi", "site.msi"});
    EXPECT_EQ(run.status, kExitBadInput) << c.name;
    EXPECT_EQ(run.err, "lobemap-array: site.toml:3: name: \"" + c.name +
                           "\" cannot be the --msi file's NAME as it is (printable ASCII, one "
                           "blank between words), which would read \"" +
                           c.written + "\": give the site such a name (--set name=...)\n");
    EXPECT_FALSE(std::filesystem::exists("site.msi"));
    run = RunArrayTool({"site.toml"});
    EXPECT_EQ(run.status, 0) << c.name;
    EXPECT_EQ(run.out.rfind(c.name + ": 1 antenna", 0), 0u) << run.out.substr(0, 80);
  }
}

// The site's plots: the report's maximum marked at its bearing, the antennas in the title block,
// the options of the scale applied, and no label over another in any of them.
TEST_F(ToolsArray, SvgPlotsCarryTheReportAndTheSite) {
  const std::string site = FixturePath("array/four_panels.toml");
  const ToolRun run = RunArrayTool({site, "--svg", "h.svg", "--vertical-svg", "v.svg", "--desc",
                                    "North mast", "--range", "30", "--ring-step", "5"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string h = ReadBytes("h.svg");
  const std::string v = ReadBytes("v.svg");
  ExpectLegible(h, "h.svg");
  ExpectLegible(v, "v.svg");
  // "  maximum                9.89 dBi at bearing 90.0°"
  const std::size_t at = run.out.find("at bearing ");
  ASSERT_NE(at, std::string::npos) << run.out;
  const double bearing = std::stod(run.out.substr(at + 11));
  const std::size_t ring = SvgElementsOf(h, "ring").front();
  const double cx = std::stod(SvgAttribute(h, ring, "cx"));
  const double cy = std::stod(SvgAttribute(h, ring, "cy"));
  const auto [mx, my] = SvgCircleOf(h, "max-marker");
  EXPECT_NEAR(std::remainder(std::atan2(mx - cx, cy - my) * 180 / M_PI - bearing, 360), 0, 0.01);
  // --range 30 and --ring-step 5: seven rings, every one labelled with the unit.
  EXPECT_EQ(SvgElementsOf(h, "ring").size(), 7u);
  EXPECT_EQ(SvgElementsOf(h, "ring-label").size(), 7u);
  EXPECT_EQ(SvgTextOf(h, "title", "North"), "North mast");
  std::size_t files = 0;
  for (const auto& l : SvgLabels(h)) files += l.css == "title" && l.text == "../msi/panel_t6.msi";
  EXPECT_EQ(files, 4u);
  EXPECT_NE(SvgTextOf(h, "title", "Frequency 900 MHz"), "");
  // The vertical plot: the beam 6 degrees down (panel_t6's) marked.
  EXPECT_EQ(SvgTextOf(v, "tilt-marker"), "beam tilt 6.0\xC2\xB0 down");
  ASSERT_EQ(RunArrayTool({site, "--vertical-svg", "r.svg", "--vertical-plot", "rectangular",
                          "--scale", "relative-field"})
                .status,
            0);
  const std::string r = ReadBytes("r.svg");
  ExpectLegible(r, "r.svg");
  EXPECT_NE(SvgTextOf(r, "ring-label", "1.0 E/Emax"), "");
  const ToolRun wide = RunArrayTool({site, "--svg", "x.svg", "--range", "20", "--ring-step", "30"});
  EXPECT_EQ(wide.status, 2);
  EXPECT_EQ(wide.err, "lobemap-array: --ring-step 30 is more than --range 20\n");
  EXPECT_EQ(RunArrayTool({site, "--svg", "x.svg", "--range", "0"}).err,
            "lobemap-array: --range is 1 to 200 dB, not: 0\n");
  EXPECT_FALSE(std::filesystem::exists("x.svg"));
}

}  // namespace
}  // namespace lobemap::tools
