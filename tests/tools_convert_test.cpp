// lobemap-convert: planning-tool patterns to antenna files and back, on two small fixtures (a
// directional panel with 6 degrees of electrical downtilt in dBi, and an omni in dBd with CR LF
// line ends, a name line without a key and keys in lower case).

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "antenna/antenna_file.h"
#include "antenna/load_antennas.h"
#include "antenna_test_support.h"
#include "engine/pattern_convert.h"
#include "model/field_db.h"
#include "model/msi_format.h"
#include "model/msi_writer.h"
#include "tools/convert_command.h"

namespace lobemap::tools {

using namespace lobemap::engine;
namespace {

using lobemap::testing::InTempDir;
using lobemap::testing::NamesIn;
using lobemap::testing::ReadBytes;
using lobemap::testing::TextLines;
using lobemap::testing::WriteBytes;

const std::string kFixtures = std::string(LOBEMAP_FIXTURES) + "/msi/";
const std::string kPanel = kFixtures + "panel_t6.msi";
const std::string kOmni = kFixtures + "omni_6.pln";

MsiPattern ReadFixture(const std::string& path) {
  return ParseMsi(ReadBytes(path), path);
}

// The GAIN line of a pattern file (after the name and the MAKE and FREQUENCY lines it has).
std::string GainLine(const std::string& text) {
  for (const std::string& line : TextLines(text)) {
    if (line.rfind("GAIN ", 0) == 0) return line;
  }
  return "";
}

int Convert(std::vector<std::string> args, std::string* err = nullptr) {
  std::ostringstream out;
  std::ostringstream errors;
  const int status = RunConvert(args, out, errors);
  if (err) *err = errors.str();
  return status;
}

TEST(ToolsMsiRead, HeaderKeysInAnyCaseAndTheNameLine) {
  const MsiPattern panel = ReadFixture(kPanel);
  EXPECT_EQ(panel.name, "ACME Panel 65/17 T6");
  EXPECT_EQ(panel.make, "ACME");
  EXPECT_EQ(panel.frequency, "900");
  EXPECT_FLOAT_EQ(panel.gain, 17.1f);
  EXPECT_EQ(panel.gain_unit, GainUnit::kDbi);
  EXPECT_EQ(panel.tilt, "ELECTRICAL");
  EXPECT_EQ(panel.comments, std::vector<std::string>{"6 degrees electrical downtilt"});
  EXPECT_EQ(panel.horizontal.size(), 24u);
  EXPECT_EQ(panel.vertical.size(), 24u);

  // A first line without a key is the name; a gain without a unit is in dBd.
  const MsiPattern omni = ReadFixture(kOmni);
  EXPECT_EQ(omni.name, "OMNI 6dBd collinear");
  EXPECT_EQ(omni.frequency, "450 MHz");
  EXPECT_FLOAT_EQ(omni.gain, 6.0f);
  EXPECT_EQ(omni.gain_unit, GainUnit::kDbd);
  EXPECT_FALSE(omni.gain_unit_given);
  EXPECT_EQ(omni.vertical.size(), 10u);
}

TEST(ToolsMsiRead, GainUnitsAndUnknownKeys) {
  struct Case {
    const char* gain_line;
    float gain;
    GainUnit unit;
  };
  const Case cases[] = {
      {"GAIN 11.5 dBd", 11.5f, GainUnit::kDbd},
      {"gain 11.5DBI", 11.5f, GainUnit::kDbi},
      {"Gain +8", 8.0f, GainUnit::kDbd},
      {"GAIN -1.25e1 dbi", -12.5f, GainUnit::kDbi},
  };
  for (const Case& c : cases) {
    const std::string text = std::string("NAME x\nPOLARIZATION +45\nH_WIDTH 65\n") + c.gain_line +
                             "\nHORIZONTAL 1\n0 0\n";
    const MsiPattern p = ParseMsi(text, "t.msi");
    EXPECT_FLOAT_EQ(p.gain, c.gain) << c.gain_line;
    EXPECT_EQ(p.gain_unit, c.unit) << c.gain_line;
  }
}

TEST(ToolsMsiRead, BadInputNamesTheFileAndTheLine) {
  static constexpr char kWithNul[] = "GAIN 3\nHORIZONTAL 1\n0 0\0\n";
  struct Case {
    std::string_view text;
    const char* expected;  // the whole message
  };
  const Case cases[] = {
      {"NAME x\nGAIN 3\nVERTICAL 1\n0 0\n", "p.msi:4: no HORIZONTAL block"},
      {"NAME x\nHORIZONTAL 1\n0 0\n", "p.msi:3: no GAIN line"},
      {"GAIN 3\nHORIZONTAL 3\n0 0\n90 1\nVERTICAL 1\n0 0\n",
       "p.msi:5: HORIZONTAL (line 2) declares 3 rows, found 2"},
      {"GAIN 3\nHORIZONTAL 3\n0 0\n90 1\n",
       "p.msi:4: HORIZONTAL (line 2) declares 3 rows, the file ends after 2"},
      {"GAIN 3\nHORIZONTAL 1\n0 0\n90 1\n", "p.msi:4: HORIZONTAL has more rows than it declares"},
      {"GAIN 3\nHORIZONTAL 2\n0 0\n90 x1\n", "p.msi:4: not a number: x1"},
      {"GAIN 3\nHORIZONTAL 2\n0 0\n90\n", "p.msi:4: a row needs an angle and a value"},
      // 360 is 0 again and -180 to 180 is read; a second row for one direction is not.
      {"GAIN 3\nHORIZONTAL 2\n0 0\n360 1\n",
       "p.msi:4: the rows at 0 and 360 give the same direction different values (0 and 1)"},
      {"GAIN 3\nHORIZONTAL 2\n-180 0\n180 1\n",
       "p.msi:4: the rows at -180 and 180 give the same direction different values (0 and 1)"},
      {"GAIN 3\nVERTICAL 2\n0 0\n-181 1\n",
       "p.msi:4: angle out of range (0 to 360, or -180 to 180): -181"},
      {"GAIN 3\nVERTICAL 2\n-5 0\n200 1\n",
       "p.msi:3: VERTICAL has angles below 0 (-5) and above 180 (200 on line 4): angles run from "
       "0 to 360 or from -180 to 180"},
      {"GAIN 3\nHORIZONTAL\nVERTICAL 1\n0 0\n",
       "p.msi:2: HORIZONTAL has no rows (and no row count)"},
      {"GAIN (dBi) 3 dBd\nHORIZONTAL 1\n0 0\n",
       "p.msi:1: GAIN gives a unit before and after its figure: 3 dBd"},
      {"GAIN 3\nHORIZONTAL 2\n10 0\n10 1\n", "p.msi:4: angle given twice: 10"},
      // Rows out of order: a repeat of one before the last is found too.
      {"GAIN 3\nHORIZONTAL 4\n10 0\n5 1\n20 2\n10 3\n", "p.msi:6: angle given twice: 10"},
      {"GAIN high\nHORIZONTAL 1\n0 0\n", "p.msi:1: GAIN is not a number: high"},
      {"GAIN 3 dBm\nHORIZONTAL 1\n0 0\n", "p.msi:1: GAIN unit must be dBd or dBi, not: dBm"},
      {"GAIN 3\nHORIZONTAL 360.5\n", "p.msi:2: HORIZONTAL needs a row count, not: 360.5"},
      {"GAIN 3\nHORIZONTAL 1\n0 0\nHORIZONTAL 1\n0 0\n", "p.msi:4: HORIZONTAL given twice"},
      {"GAIN 3\r\nHORIZONTAL 1\r\n0 nan\r\n", "p.msi:3: not a number: nan"},
      // Overflows, NaN angles, NUL bytes and CR-only line ends say what they are.
      {"GAIN 1e308\nHORIZONTAL 1\n0 0\n", "p.msi:1: GAIN is out of range: 1e308"},
      {"GAIN 3\nHORIZONTAL 1\n0 -1e39\n", "p.msi:3: out of range: -1e39"},
      {"GAIN 3\nHORIZONTAL 1\n0 inf\n", "p.msi:3: out of range: inf"},
      {"GAIN 3\nHORIZONTAL 2\nNaN 0\n", "p.msi:3: angle is not a number (NaN): NaN"},
      {"GAIN 3\nHORIZONTAL 2\n1e99 0\n",
       "p.msi:3: angle out of range (0 to 360, or -180 to 180): 1e99"},
      {"FREQUENCY 1e400\nGAIN 3\n", "p.msi:1: FREQUENCY is out of range: 1e400"},
      {std::string_view(kWithNul, sizeof kWithNul - 1),
       "p.msi:3: a NUL byte: binary data, not a pattern file"},
      {"GAIN 3\rHORIZONTAL 1\r0 0\r",
       "p.msi:1: a carriage return that does not end a line (lines ending in CR alone?); lines "
       "end in LF or CR LF"},
      {"GAIN 3\nHORIZONTAL 1\n0\r0\n",
       "p.msi:3: a carriage return that does not end a line (lines ending in CR alone?); lines "
       "end in LF or CR LF"},
  };
  for (const Case& c : cases) {
    try {
      ParseMsi(c.text, "p.msi");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const MsiError& e) {
      EXPECT_EQ(std::string(e.what()), c.expected);
    }
  }
}

TEST(ToolsMsiSample, InterpolatesAroundTheCircle) {
  const std::vector<PatternSample> block = {{0, 0}, {90, 9}, {300, 3}};
  struct Case {
    float angle;
    float expected;
  };
  const Case cases[] = {
      {0, 0}, {90, 9}, {45, 4.5f}, {195, 6}, {300, 3}, {330, 1.5f}, {359, 0.05f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(SampleAt(block, c.angle), c.expected, 1e-5f) << c.angle;
  }
  EXPECT_EQ(SampleAt({{120, 4}}, 7), 4);
}

// The antenna file of the panel: figure n of the horizontal section is GAIN - attenuation at
// 10 n degrees clockwise from the main direction. The panel's vertical maximum lies 6 degrees
// below the horizon (the pattern's row at 6), its electrical tilt: vertical figure n lies
// n - 21 degrees below that axis, n - 15 below the horizon, so the axis (figure 21) holds the
// maximum, the horizon is figure 15 and the pattern's angle 355 (5 above) is figure 10.
TEST(ToolsMsiToAntenna, AngleConventionsOnThePanel) {
  const AntennaFigures f = AntennaFromMsi(ReadFixture(kPanel), {}, "panel_t6.msi").figures;
  ASSERT_TRUE(f.vertical);
  struct Case {
    const char* where;
    float figure;
    float expected;
  };
  const Case cases[] = {
      {"h 0", f.horizontal[0], 17.1f},
      {"h 10, between the rows at 0 and 15", f.horizontal[1], 17.1f - 0.4f},
      {"h 90 (clockwise)", f.horizontal[9], 17.1f - 16.0f},
      {"h 270", f.horizontal[27], 17.1f - 17.5f},
      {"h 360 repeats 0", f.horizontal[36], 17.1f},
      {"v axis: the tilted maximum", (*f.vertical)[21], 17.1f},
      {"v horizon, 6 above the axis", (*f.vertical)[15], 17.1f - 3.0f},
      {"v 6 below the axis (12 below)", (*f.vertical)[27], 17.1f - 3.0f},
      {"v 5 above the horizon (355)", (*f.vertical)[10], 17.1f - 5.9f * 0.5f - 7.8f * 0.5f},
      {"v 1 below the horizon, between 0 and 2", (*f.vertical)[16], 17.1f - 2.15f},
      // 15 above the horizon (345), a quarter of the way from the row at 344 to 348.
      {"v 21 above the axis", (*f.vertical)[0], 17.1f - 18.0f},
      // 29 below the horizon, five sixths of the way from the row at 24 to 30.
      {"v 23 below the axis", (*f.vertical)[44], 17.1f - (20.0f - 2.0f * 5.0f / 6.0f)},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.figure, c.expected, 1e-4f) << c.where;
}

TEST(ToolsMsiToAntenna, UnitOptionConvertsByTwoPointOneFive) {
  const MsiPattern panel = ReadFixture(kPanel);  // dBi
  const MsiPattern omni = ReadFixture(kOmni);    // dBd
  auto in = [](GainUnit unit) { return ConvertSettings{unit, std::nullopt}; };
  EXPECT_NEAR(AntennaFromMsi(panel, in(GainUnit::kDbd), "p").figures.horizontal[0], 14.95f, 1e-4f);
  EXPECT_NEAR(AntennaFromMsi(panel, in(GainUnit::kDbi), "p").figures.horizontal[0], 17.1f, 1e-4f);
  EXPECT_NEAR(AntennaFromMsi(omni, in(GainUnit::kDbi), "o").figures.horizontal[0], 8.15f, 1e-4f);
  EXPECT_NEAR((*AntennaFromMsi(omni, in(GainUnit::kDbi), "o").figures.vertical)[21], 8.15f, 1e-4f);
}

class ToolsConvertFiles : public InTempDir {};

// The written file loads as the program loads antenna 1: its name, the horizontal figures,
// and every vertical figure including the 45th (a figure that ends a file reads as 0).
TEST_F(ToolsConvertFiles, AntennaFileLoadsWithTheProgramsReader) {
  ASSERT_EQ(Convert({kPanel, "PANEL.ANT"}), 0);
  const AntennaFigures expected = AntennaFromMsi(ReadFixture(kPanel), {}, "").figures;
  lobemap::testing::ScriptedDisplay display;
  Console console(display);
  ProgramState state;
  ReadAntennaFile(state, console, "PANEL.ANT", 1);
  EXPECT_EQ(state.ant1.name, "ACME Panel 65/17 T6");
  for (std::size_t n = 0; n < 37; ++n) {
    EXPECT_NEAR(FieldToDb(state.ant1.field[10 * n]), expected.horizontal[n], 0.0051f) << n;
  }
  for (std::size_t n = 0; n < 45; ++n) {
    EXPECT_NEAR(state.ant1.vert_field[10 * n], (*expected.vertical)[n], 0.0051f) << n;
  }
  const std::vector<std::string> lines = TextLines(ReadBytes("PANEL.ANT"));
  EXPECT_EQ(lines[1], "  17.10");
  EXPECT_EQ(lines[10], "   1.10");
  EXPECT_EQ(ReadBytes("PANEL.ANT").find('\n'), ReadBytes("PANEL.ANT").find("\r\n") + 1);
}

// A name holding a comma would end the name item early and shift every figure; a leading
// quote would swallow the section. Both are replaced in the name line.
TEST_F(ToolsConvertFiles, NameLineStaysOneItem) {
  WriteBytes("q.msi", "NAME \"Big, bold\" panel\nGAIN 3\nHORIZONTAL 1\n0 0\n");
  ASSERT_EQ(Convert({"q.msi", "Q.ANT"}), 0);
  lobemap::testing::ScriptedDisplay display;
  Console console(display);
  ProgramState state;
  ReadAntennaFile(state, console, "Q.ANT", 1);
  EXPECT_EQ(state.ant1.name, "'Big; bold' panel");
  EXPECT_NEAR(FieldToDb(state.ant1.field[0]), 3.0f, 1e-4f);
  EXPECT_NEAR(FieldToDb(state.ant1.field[360]), 3.0f, 1e-4f);
}

// To an antenna file and back: the attenuation at every sampled angle comes back, within the
// two decimals the antenna file keeps. The antenna file covers 21 degrees above to 23 below
// the beam's axis, which lies 6 degrees below the horizon for the panel and on it for the omni.
TEST_F(ToolsConvertFiles, RoundTripKeepsBothFixtures) {
  const std::pair<std::string, int> fixtures[] = {{kPanel, 6}, {kOmni, 0}};
  for (const auto& [fixture, tilt] : fixtures) {
    ASSERT_EQ(Convert({fixture, "A.ANT"}), 0) << fixture;
    ASSERT_EQ(Convert({"A.ANT", "back.msi"}), 0) << fixture;
    const MsiPattern original = ReadFixture(fixture);
    const MsiPattern back = ParseMsi(ReadBytes("back.msi"), "back.msi");
    // Written in dBi whatever the source's unit (the omni's is dBd).
    EXPECT_EQ(back.gain_unit, GainUnit::kDbi);
    EXPECT_NEAR(back.gain, ConvertGain(original.gain, original.gain_unit, GainUnit::kDbi), 0.0051f)
        << fixture;
    ASSERT_EQ(back.horizontal.size(), 360u);
    ASSERT_EQ(back.vertical.size(), 360u);
    for (int a = 0; a < 360; a += 10) {
      EXPECT_NEAR(SampleAt(back.horizontal, static_cast<float>(a)),
                  SampleAt(original.horizontal, static_cast<float>(a)), 0.011f)
          << fixture << " h " << a;
    }
    for (int off_axis : {-21, -20, -11, -10, -5, -1, 0, 1, 2, 5, 6, 10, 23}) {
      const int a = (off_axis + tilt + 360) % 360;
      EXPECT_NEAR(SampleAt(back.vertical, static_cast<float>(a)),
                  SampleAt(original.vertical, static_cast<float>(a)), 0.011f)
          << fixture << " v " << a;
    }
  }
}

// From an antenna file, the degrees between its figures are filled in as the program fills
// them: linear in field values, not in dB.
TEST_F(ToolsConvertFiles, HorizontalFilledInAsTheProgramDoes) {
  std::string ant = "Two lobes\r\n";
  for (int n = 0; n <= 36; ++n) ant += n == 1 ? "0\r\n" : "-10\r\n";
  WriteBytes("T.ANT", ant);
  ASSERT_EQ(Convert({"T.ANT", "t.msi", "--dbd"}), 0);  // figures in dBd, written so
  const MsiPattern p = ParseMsi(ReadBytes("t.msi"), "t.msi");
  EXPECT_NEAR(p.gain, 0.0f, 1e-4f);  // the figure at 10 degrees
  // Halfway between field 10 (0 dB) and field 1 (-10 dB) is 5.5: 2.60 dB below the maximum.
  EXPECT_NEAR(SampleAt(p.horizontal, 5), -10.0f * std::log10(0.55f), 0.006f);
  EXPECT_NEAR(SampleAt(p.horizontal, 10), 0.0f, 1e-4f);
  EXPECT_NEAR(SampleAt(p.horizontal, 200), 10.0f, 1e-4f);
  // No vertical section, no --vertical-from: the level the engine takes, 0.00 all round.
  ASSERT_EQ(p.vertical.size(), 360u);
  EXPECT_TRUE(std::all_of(p.vertical.begin(), p.vertical.end(),
                          [](const PatternSample& row) { return row.value == 0; }));
  EXPECT_NE(ReadBytes("t.msi").find("No vertical cut in the source"), std::string::npos);
  EXPECT_EQ(TextLines(ReadBytes("t.msi"))[0], "NAME Two lobes");
}

TEST_F(ToolsConvertFiles, VerticalFromAnotherFile) {
  std::string ant = "Result\r\n";
  for (int n = 0; n <= 36; ++n) ant += "   3.00\r\n";
  WriteBytes("R.ANT", ant);
  ASSERT_EQ(Convert({kOmni, "OMNI.ANT"}), 0);
  ASSERT_EQ(Convert({"R.ANT", "r.msi", "--vertical-from", "OMNI.ANT"}), 0);
  MsiPattern p = ParseMsi(ReadBytes("r.msi"), "r.msi");
  ASSERT_EQ(p.vertical.size(), 360u);
  EXPECT_NEAR(SampleAt(p.vertical, 0), 0.0f, 1e-4f);
  EXPECT_NEAR(SampleAt(p.vertical, 5), 1.0f, 0.006f);
  EXPECT_NEAR(SampleAt(p.vertical, 355), 1.0f, 0.006f);
  // Beyond 23 degrees below the level is the floor, 90 dB under the horizon.
  EXPECT_NEAR(SampleAt(p.vertical, 90), 90.0f, 0.006f);

  ASSERT_EQ(Convert({"R.ANT", "r2.msi", "--vertical-from", kOmni}), 0);
  p = ParseMsi(ReadBytes("r2.msi"), "r2.msi");
  // A pattern's block is taken whole, read at every degree.
  const MsiPattern omni = ReadFixture(kOmni);
  for (const PatternSample& row : p.vertical) {
    EXPECT_NEAR(row.value, SampleAt(omni.vertical, row.angle), 0.005f) << row.angle;
  }

  std::string err;
  EXPECT_EQ(Convert({"R.ANT", "r3.msi", "--vertical-from", "R.ANT"}, &err), 2);
  EXPECT_EQ(err, "lobemap-convert: R.ANT: has no vertical section\n");
}

// The unit a conversion noted in the antenna file comes back on the GAIN line, and --dbi or
// --dbd convert from it; an antenna file without the note has its unit named by the option.
TEST_F(ToolsConvertFiles, GainUnitOnTheWayBack) {
  ASSERT_EQ(Convert({kOmni, "O.ANT"}), 0);   // dBd
  ASSERT_EQ(Convert({kPanel, "P.ANT"}), 0);  // dBi
  std::string plain = "Plain\r\n";
  for (int n = 0; n <= 36; ++n) plain += "   3.00\r\n";
  WriteBytes("R.ANT", plain);
  struct Case {
    std::vector<std::string> args;
    const char* gain_line;
  };
  const Case cases[] = {
      {{"O.ANT", "o.msi"}, "GAIN 8.15 dBi"},  // dBi unless --dbd
      {{"O.ANT", "o.msi", "--dbi"}, "GAIN 8.15 dBi"},
      {{"--dbd", "O.ANT", "o.msi"}, "GAIN 6.00 dBd"},
      {{"P.ANT", "o.msi"}, "GAIN 17.10 dBi"},
      {{"P.ANT", "o.msi", "--dbd"}, "GAIN 14.95 dBd"},
      {{"R.ANT", "o.msi"}, "GAIN 5.15 dBi"},  // no unit noted: dBd, written in dBi
      {{"R.ANT", "o.msi", "--dbi"}, "GAIN 3.00 dBi"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Convert(c.args), 0);
    EXPECT_EQ(GainLine(ReadBytes("o.msi")), c.gain_line) << c.args[0] << " " << c.args.back();
  }
  // Converted to dBd, the panel's antenna file notes dBd and gives it back.
  ASSERT_EQ(Convert({kPanel, "PD.ANT", "--dbd"}), 0);
  ASSERT_EQ(Convert({"PD.ANT", "o.msi", "--dbd"}), 0);
  EXPECT_EQ(GainLine(ReadBytes("o.msi")), "GAIN 14.95 dBd");
}

// Bad input: exit status 2, the message names the file and the line, and nothing is written.
TEST_F(ToolsConvertFiles, BadInputLeavesNoOutput) {
  struct Case {
    std::string in_name;
    std::string content;
    std::string out_name;
    std::string message;
  };
  const Case cases[] = {
      {"bad.msi", "NAME x\nGAIN 3\nHORIZONTAL 2\n0 0\n", "X.ANT",
       "lobemap-convert: bad.msi:4: HORIZONTAL (line 3) declares 2 rows, the file ends after 1\n"},
      {"bad.pln", "GAIN 3\nHORIZONTAL 2\n0 0\n90 -\n", "X.ANT",
       "lobemap-convert: bad.pln:4: not a number: -\n"},
      {"SHORT.ANT", "Half\r\n1\r\n2\r\n", "x.msi",
       "lobemap-convert: SHORT.ANT:3: the file ends after 2 of the 37 horizontal figures\n"},
      // Figures the antenna file's ####.## cannot hold are refused at the row that leads there.
      {"far.msi", "GAIN 3\nHORIZONTAL 2\n0 0\n90 -1e30\n", "X.ANT",
       "lobemap-convert: far.msi:4: the horizontal figure at 10 degrees comes to 1.11111e+29 dB, "
       "outside what an antenna file holds (-999.99 to 9999.99)\n"},
      {"gain.msi", "GAIN 10000\nHORIZONTAL 1\n0 0\n", "X.ANT",
       "lobemap-convert: gain.msi:3: the horizontal figure at 0 degrees comes to 10000 dB, "
       "outside what an antenna file holds (-999.99 to 9999.99)\n"},
      {"deep.msi", "GAIN 0\nHORIZONTAL 2\n0 0\n180 1000\nVERTICAL 1\n0 0\n", "X.ANT",
       "lobemap-convert: deep.msi:4: the horizontal figure at 180 degrees comes to -1000 dB, "
       "outside what an antenna file holds (-999.99 to 9999.99)\n"},
  };
  for (const Case& c : cases) {
    WriteBytes(c.in_name, c.content);
    std::string err;
    EXPECT_EQ(Convert({c.in_name, c.out_name}, &err), 2) << c.in_name;
    EXPECT_EQ(err, c.message);
    EXPECT_FALSE(std::filesystem::exists(c.out_name)) << c.in_name;
    std::filesystem::remove(c.in_name);
    EXPECT_TRUE(NamesIn(dir()).empty()) << c.in_name;
  }
}

// The edges of the figure picture still convert: 9999.99 and -999.99 are written as they are.
TEST_F(ToolsConvertFiles, FiguresAtTheEdgesOfTheFormat) {
  WriteBytes("edge.msi", "GAIN 9999.99\nHORIZONTAL 2\n0 0\n180 10999.98\n");
  ASSERT_EQ(Convert({"edge.msi", "EDGE.ANT"}), 0);
  const std::vector<std::string> lines = TextLines(ReadBytes("EDGE.ANT"));
  EXPECT_EQ(lines[1], "9999.99");
  EXPECT_EQ(lines[19], "-999.99");
}

// An output name that is a FIFO, or a link to a device, is refused and left as it was (a
// folder is where a batch goes).
TEST_F(ToolsConvertFiles, AnOutputThatIsNotAFileIsRefused) {
  WriteBytes("a.msi", "GAIN 3\nHORIZONTAL 1\n0 0\n");
  ASSERT_EQ(::mkfifo("F.ANT", 0666), 0);
  std::filesystem::create_symlink("/dev/null", "n.msi");
  std::string plain = "Plain\r\n";
  for (int n = 0; n < 37; ++n) plain += "   3.00\r\n";
  WriteBytes("B.ANT", plain);
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"a.msi", "F.ANT"},
       "lobemap-convert: F.ANT: file error 75 (path or file access error): a FIFO, not a regular "
       "file\n"},
      {{"B.ANT", "n.msi"},
       "lobemap-convert: n.msi: a link to a character device (/dev/null), not to a regular file; "
       "not replaced\n"},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_EQ(Convert(c.args, &err), 1) << c.args[1];
    EXPECT_EQ(err, c.message);
  }
  struct stat st {};
  ASSERT_EQ(::lstat("F.ANT", &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_TRUE(std::filesystem::is_symlink("n.msi"));
  EXPECT_EQ(NamesIn(dir()), (std::set<std::string>{"a.msi", "B.ANT", "F.ANT", "n.msi"}));
}

TEST_F(ToolsConvertFiles, WrongCalls) {
  WriteBytes("a.msi", "GAIN 3\nHORIZONTAL 1\n0 0\n");
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message_start;
  };
  const Case cases[] = {
      {{"a.msi"}, 2, "lobemap-convert: needs an input and an output file"},
      {{"a.msi", "b.txt"}, 2, "lobemap-convert: converts .msi or .pln to .ANT"},
      {{"A.ANT", "B.ANT"}, 2, "lobemap-convert: converts .msi or .pln to .ANT"},
      {{"a.msi", "B.ANT", "--dbi", "--dbd"}, 2, "lobemap-convert: --dbi and --dbd exclude"},
      {{"a.msi", "B.ANT", "--frobnicate"}, 2, "lobemap-convert: unknown option --frobnicate"},
      {{"missing.msi", "B.ANT"}, 1, "lobemap-convert: missing.msi: cannot be opened"},
      {{"MISSING.ANT", "b.msi"}, 1, "lobemap-convert: MISSING.ANT: no such file"},
      {{"a.msi", "nodir/B.ANT"}, 1, "lobemap-convert: nodir/B.ANT: file error 76"},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_EQ(Convert(c.args, &err), c.status) << c.args[0];
    EXPECT_EQ(err.rfind(c.message_start, 0), 0u) << err;
  }
  EXPECT_EQ(NamesIn(dir()), std::set<std::string>{"a.msi"});
}

// The built program: the same file as the library writes, and the exit status of bad input.
TEST_F(ToolsConvertFiles, BinaryEndToEnd) {
  const std::string bin = LOBEMAP_CONVERT_BIN;
  ASSERT_EQ(std::system((bin + " " + kPanel + " BIN.ANT").c_str()), 0);
  ASSERT_EQ(Convert({kPanel, "LIB.ANT"}), 0);
  EXPECT_EQ(ReadBytes("BIN.ANT"), ReadBytes("LIB.ANT"));
  EXPECT_EQ(std::system((bin + " --help > help.txt").c_str()), 0);
  EXPECT_NE(ReadBytes("help.txt").find("Usage: lobemap-convert IN OUT"), std::string::npos);
  WriteBytes("bad.msi", "GAIN 3\nHORIZONTAL 1\n400 0\n");
  const int status = std::system((bin + " bad.msi OUT.ANT 2> err.txt").c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_EQ(ReadBytes("err.txt"),
            "lobemap-convert: bad.msi:3: angle out of range (0 to 360, or -180 to 180): 400\n");
  EXPECT_FALSE(std::filesystem::exists("OUT.ANT"));
}

}  // namespace
}  // namespace lobemap::tools
