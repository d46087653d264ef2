// Manufacturers' pattern files as they come: vertical angles counted from the zenith, beams
// tilted below or above the horizon, round trips through both formats, byte-order marks and
// rough rows, many files at once under names F4 loads, and patterns given to lobemap-calc.
// The fixtures in tests/fixtures/msi/: a zenith-counted omni, the 6 degree down-tilted panel,
// a 3 degree up-tilted panel, a flat panel (.pln with every carried header key), a panel with
// 0.1 degree rows and its beam 4.3 degrees down, and an omni starting with a byte-order mark.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "antenna/antenna_file.h"
#include "antenna_test_support.h"
#include "engine/f4_name.h"
#include "engine/pattern_convert.h"
#include "model/field_db.h"
#include "model/msi_format.h"
#include "model/msi_writer.h"
#include "model/orientation.h"
#include "model/pattern_convert.h"
#include "support/convert_tool.h"
#include "tools/calc_command.h"
#include "tools/convert_command.h"

namespace lobemap::tools {

using namespace lobemap::engine;
namespace {

using lobemap::testing::InTempDir;
using lobemap::testing::ReadBytes;
using lobemap::testing::RunConvertTool;
using lobemap::testing::TextLines;
using lobemap::testing::ToolRun;
using lobemap::testing::WriteBytes;

const std::string kFixtures = std::string(LOBEMAP_FIXTURES) + "/msi/";
const std::string kZenithOmni = kFixtures + "omni_zenith.msi";
const std::string kPanelDown = kFixtures + "panel_t6.msi";
const std::string kPanelUp = kFixtures + "panel_up3.msi";
const std::string kPanelFlat = kFixtures + "panel_flat.pln";
const std::string kPanelFine = kFixtures + "panel_fine.msi";
const std::string kBomOmni = kFixtures + "bom_omni.msi";
const std::string kHorizonOmni = kFixtures + "omni_6.pln";

MsiPattern Fixture(const std::string& path) {
  return ParseMsi(ReadBytes(path), path);
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The 37 + 45 figures of an antenna file as written, and its free text lines.
struct FileFigures {
  std::vector<float> horizontal;
  std::vector<float> vertical;
  std::vector<std::string> notes;
};

FileFigures ReadFigures(const std::string& path) {
  const std::vector<std::string> lines = TextLines(ReadBytes(path));
  FileFigures f;
  std::size_t n = 1;
  for (; n <= 37; ++n) f.horizontal.push_back(std::stof(lines.at(n)));
  for (; lines.at(n) != "VERTICAL"; ++n) f.notes.push_back(lines[n]);
  for (++n; f.vertical.size() < 45; ++n) f.vertical.push_back(std::stof(lines.at(n)));
  return f;
}

// ---- The vertical reference ----

TEST(VendorVerticalReference, FoundFromTheBlocksShape) {
  struct Case {
    const char* what;
    std::vector<PatternSample> block;
    VerticalReference reference;
    bool doubtful;
  };
  const Case cases[] = {
      {"zenith omni fixture", Fixture(kZenithOmni).vertical, VerticalReference::kZenith, false},
      {"horizon omni fixture", Fixture(kHorizonOmni).vertical, VerticalReference::kHorizon, false},
      {"down-tilted panel", Fixture(kPanelDown).vertical, VerticalReference::kHorizon, false},
      {"zenith panel tilted 8 down",
       {{0, 30}, {90, 4}, {98, 0}, {180, 25}, {270, 28}},
       VerticalReference::kZenith,
       false},
      // A maximum at 90 with the deepest level at 270 fits neither reading: kept as given.
      {"beam at 90, null at 270",
       {{0, 10}, {90, 0}, {180, 10}, {270, 40}},
       VerticalReference::kHorizon,
       true},
      {"flat block", {{0, 0}, {90, 0}}, VerticalReference::kHorizon, false},
  };
  for (const Case& c : cases) {
    const FoundReference found = FindVerticalReference(c.block);
    EXPECT_EQ(found.reference, c.reference) << c.what;
    EXPECT_EQ(found.doubtful, c.doubtful) << c.what;
  }
}

// Read from the horizon, the zenith omni would have its 50 dB null at the horizon; read as
// found, its maximum is the axis figure and 5 degrees off it is the rows at 85 and 95.
TEST(VendorVerticalReference, ZenithOmniConvertsWithANoteAndAWarning) {
  const AntennaConversion found = AntennaFromMsi(Fixture(kZenithOmni), {}, "z.msi");
  const VerticalFigures& v = *found.figures.vertical;
  EXPECT_FLOAT_EQ(v[21], 10.0f);                             // zenith 90
  EXPECT_FLOAT_EQ(v[16], 10.0f - 0.5f);                      // zenith 85, 5 above
  EXPECT_FLOAT_EQ(v[26], 10.0f - 0.5f);                      // zenith 95, 5 below
  EXPECT_NEAR(v[44], 10.0f - (2.0f + 0.65f * 6.0f), 1e-4f);  // zenith 113, from 100 to 120
  EXPECT_TRUE(Has(found.figures.notes,
                  "Vertical : angles counted from the zenith (found) moved to the horizon"));
  ASSERT_EQ(found.warnings.size(), 1u);
  EXPECT_EQ(found.warnings[0],
            "VERTICAL counts its angles from the zenith (its maximum lies at 90\xC2\xB0 and its "
            "minimum at 0\xC2\xB0): read with 90\xC2\xB0 as the horizon; --vertical-horizon "
            "reads 0\xC2\xB0 as the horizon");

  // Forced the other way: the null lands near the horizon, and the warning says so.
  const AntennaConversion forced =
      AntennaFromMsi(Fixture(kZenithOmni), {std::nullopt, VerticalReference::kHorizon}, "z.msi");
  EXPECT_LT(*std::max_element(forced.figures.vertical->begin(), forced.figures.vertical->end()),
            0.0f);
  ASSERT_FALSE(forced.warnings.empty());
  EXPECT_EQ(forced.warnings[0].rfind("VERTICAL looks counted from the zenith", 0), 0u);

  // --vertical-zenith turns any block: the horizon omni's maximum at 0 and 180 goes up and down.
  const AntennaConversion turned =
      AntennaFromMsi(Fixture(kHorizonOmni), {std::nullopt, VerticalReference::kZenith}, "o.pln");
  EXPECT_FLOAT_EQ((*turned.figures.vertical)[21], 6.0f - 25.0f);
  EXPECT_TRUE(Has(turned.figures.notes,
                  "Vertical : angles counted from the zenith (--vertical-zenith) moved to the "
                  "horizon"));
}

class VendorFiles : public InTempDir {};

TEST_F(VendorFiles, ZenithOptionsThroughTheTool) {
  ToolRun run = RunConvertTool({kZenithOmni, "Z.ANT"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err.rfind("lobemap-convert: " + kZenithOmni +
                              ": warning: VERTICAL counts its angles from the zenith",
                          0),
            0u)
      << run.err;
  EXPECT_FLOAT_EQ(ReadFigures("Z.ANT").vertical[21], 10.0f);
  run = RunConvertTool({kZenithOmni, "H.ANT", "--vertical-horizon"});
  ASSERT_EQ(run.status, 0);
  EXPECT_LT(ReadFigures("H.ANT").vertical[21], 0.0f);
  run = RunConvertTool({kZenithOmni, "X.ANT", "--vertical-horizon", "--vertical-zenith"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err,
            "lobemap-convert: --vertical-zenith and --vertical-horizon exclude each other\n");
}

// ---- Electrical tilt ----

// The figure of the program's loading steps at every azimuth for one tilt: the file read as
// antenna 1, its vertical section made relative to its axis and filled in, the horizontal one
// filled in, turned to 0 and weighted for the tilt. Returns the highest level in dB.
float HighestAfterTilt(const std::string& path, float tilt) {
  lobemap::testing::ScriptedDisplay display;
  Console console(display);
  ProgramState state;
  ReadAntennaFile(state, console, path, 1);
  state.ant1.field[360] = state.ant1.field[0];
  NormaliseVertical(state.ant1.vert_field);
  InterpolateVertical(state.ant1.vert_field);
  InterpolateHorizontal(state.ant1.field);
  const AzimuthArray weighted =
      TiltWeighted(Rotate(state.ant1.field, 0), state.ant1.vert_field, TiltFactor(LimitTilt(tilt)));
  return FieldToDb(*std::max_element(weighted.begin(), weighted.begin() + 360));
}

struct TiltedFixture {
  std::string path;
  float tilt;  // degrees down
  float gain;  // GAIN in the file's unit
};

const TiltedFixture kTilted[] = {
    {kPanelDown, 6, 17.1f},  {kPanelUp, -3, 15.0f},   {kPanelFine, 4.3f, 16.5f},
    {kPanelFlat, 0, 11.85f}, {kZenithOmni, 0, 10.0f}, {kHorizonOmni, 0, 6.0f},
};

TEST(VendorTilt, FoundAtTheMaximumNearestTheHorizon) {
  for (const TiltedFixture& f : kTilted) {
    const MsiPattern p = Fixture(f.path);
    const auto block = f.path == kZenithOmni ? CountedFromHorizon(p.vertical) : p.vertical;
    EXPECT_FLOAT_EQ(ElectricalTilt(block), f.tilt) << f.path;
  }
  // Rows that share the maximum: the one nearest the horizon, the lower one of two as near;
  // a maximum beyond 30 degrees is not a tilt.
  EXPECT_EQ(ElectricalTilt({{0, 2}, {4, 0}, {8, 0}, {352, 0.5f}}), 4);
  EXPECT_EQ(ElectricalTilt({{0, 2}, {3, 0}, {357, 0}}), 3);
  EXPECT_EQ(ElectricalTilt({{0, 2}, {20, 1}, {40, 0}}), 20);
  EXPECT_EQ(ElectricalTilt({{90, 0}}), 0);
}

// The axis figure is the section's maximum, so no tilt from -21 to 21 shows more than GAIN;
// the tilt the notes give shows the horizon, where the pattern's front attenuation is.
TEST_F(VendorFiles, NoTiltRaisesTheAntennaAboveItsGain) {
  for (const TiltedFixture& f : kTilted) {
    ASSERT_EQ(RunConvertTool({f.path, "T.ANT"}).status, 0) << f.path;
    const FileFigures figures = ReadFigures("T.ANT");
    EXPECT_EQ(*std::max_element(figures.vertical.begin(), figures.vertical.end()),
              figures.vertical[21])
        << f.path;
    for (int tilt = -21; tilt <= 21; ++tilt) {
      EXPECT_LE(HighestAfterTilt("T.ANT", static_cast<float>(tilt)), f.gain + 0.005f)
          << f.path << " tilt " << tilt;
    }
    if (f.tilt != 0) {
      std::ostringstream degrees;
      degrees << f.tilt;
      EXPECT_TRUE(Has(figures.notes, "Electrical tilt: " + degrees.str() + "\xF8")) << f.path;
    }
  }
  // At its own tilt of 6 the panel's front looks along the horizon: GAIN - 3.0 there.
  ASSERT_EQ(RunConvertTool({kPanelDown, "T.ANT"}).status, 0);
  EXPECT_NEAR(HighestAfterTilt("T.ANT", 6), 17.1f - 3.0f, 0.01f);
  // The same panel with its section about the horizon (as converted before) goes 3 dB above its
  // gain when tilted up 6 degrees: the fault this layout mends.
  const std::string old_layout = std::string(LOBEMAP_FIXTURES) + "/antenna/panel_offaxis.ant";
  EXPECT_GT(HighestAfterTilt(old_layout, -6), 17.1f + 2.9f);
}

// ---- Round trips ----

// ANT -> .msi -> ANT keeps every one of the 37 + 45 figures within 0.01 dB, and the notes a
// conversion carries (make, frequency, gain, tilts, widths, ratio, polarisation, comments).
TEST_F(VendorFiles, RoundTripKeepsEveryFigure) {
  // An antenna file of its own whose vertical section is higher than its horizontal one.
  std::string own = "Own tilted\r\n";
  for (int n = 0; n <= 36; ++n) own += n == 0 || n == 36 ? "  14.90\r\n" : "   8.10\r\n";
  own += "Electrical tilt: 2\xF8\r\nVERTICAL\r\n";
  for (int n = 0; n < 45; ++n) {
    own += std::to_string(15.1f - 0.25f * static_cast<float>(std::abs(n - 21))) + "\r\n";
  }
  own += "END\r\n";
  WriteBytes("OWN.ANT", own);
  struct Case {
    std::string start;  // a pattern, made into A.ANT first, or an antenna file
    const char* tilt_comment;
  };
  const Case cases[] = {
      {kPanelDown, "ELECTRICAL_TILT 6"},  {kPanelUp, "ELECTRICAL_TILT -3"},
      {kPanelFlat, "ELECTRICAL_TILT 0"},  {kPanelFine, "ELECTRICAL_TILT 4.3"},
      {kZenithOmni, "ELECTRICAL_TILT 0"}, {"OWN.ANT", "ELECTRICAL_TILT 2"},
  };
  for (const Case& c : cases) {
    std::string a = c.start;
    if (KindOfPath(c.start) == PatternFileKind::kMsi) {
      ASSERT_EQ(RunConvertTool({c.start, "A.ANT"}).status, 0) << c.start;
      a = "A.ANT";
    }
    ASSERT_EQ(RunConvertTool({a, "a.msi"}).status, 0) << c.start;
    const ToolRun back = RunConvertTool({"a.msi", "B.ANT"});
    ASSERT_EQ(back.status, 0) << c.start;
    EXPECT_EQ(back.err, "") << c.start;
    EXPECT_TRUE(Has(TextLines(ReadBytes("a.msi")), c.tilt_comment)) << c.start;
    const FileFigures first = ReadFigures(a);
    const FileFigures second = ReadFigures("B.ANT");
    for (std::size_t n = 0; n < 37; ++n) {
      EXPECT_NEAR(second.horizontal[n], first.horizontal[n], 0.0101f) << c.start << " h " << n;
    }
    for (std::size_t n = 0; n < 45; ++n) {
      EXPECT_NEAR(second.vertical[n], first.vertical[n], 0.0101f) << c.start << " v " << n;
    }
    for (const std::string& note : first.notes) {
      if (note.rfind("Converted from", 0) == 0 || note.rfind("Vertical :", 0) == 0) continue;
      // A tilt of a fraction of a degree puts the figures between the whole-degree rows; the
      // rows that give them back peak a little above the axis figure, and GAIN with them.
      // panel_fine: axis figure 16.50; the rows at 4 and 5 degrees that give it at 4.3 reach
      // 16.58.
      if (c.start == kPanelFine && note.rfind("Gain ", 0) == 0) {
        EXPECT_TRUE(Has(second.notes, "Gain     : 16.58 dBi"));
        continue;
      }
      EXPECT_TRUE(Has(second.notes, note)) << c.start << ": " << note;
    }
  }
  // GAIN is the maximum over both sections: 15.10 for the file of its own (its figures named
  // dBi; without the option a file that notes no unit is taken as dBd).
  ASSERT_EQ(RunConvertTool({"OWN.ANT", "own.msi", "--dbi"}).status, 0);
  EXPECT_TRUE(Has(TextLines(ReadBytes("own.msi")), "GAIN 15.10 dBi"));
}

// The flat panel's header keys come back as header lines, in the format's order.
TEST_F(VendorFiles, HeaderKeysCarriedThroughTheAntennaFile) {
  ASSERT_EQ(RunConvertTool({kPanelFlat, "F.ANT"}).status, 0);
  ASSERT_EQ(RunConvertTool({"F.ANT", "f.pln"}).status, 0);
  const std::vector<std::string> lines = TextLines(ReadBytes("f.pln"));
  const std::vector<std::string> head(lines.begin(), lines.begin() + 10);
  EXPECT_EQ(head, (std::vector<std::string>{"NAME Flat panel 90/14", "MAKE Planar", "FREQUENCY 925",
                                            "GAIN 14.00 dBi", "TILT MECHANICAL",
                                            "ELECTRICAL_TILT 0", "H_WIDTH 90", "V_WIDTH 14",
                                            "FRONT_TO_BACK 26", "POLARIZATION +45"}));
}

// .pln <-> .msi: the same pattern, its vertical block counted from the horizon.
TEST_F(VendorFiles, PatternToPattern) {
  ASSERT_EQ(RunConvertTool({kPanelFlat, "flat.msi"}).status, 0);
  const MsiPattern copy = Fixture("flat.msi");
  const MsiPattern original = Fixture(kPanelFlat);
  EXPECT_EQ(copy.comments,
            std::vector<std::string>{
                "Converted from panel_flat.pln; Source gain: 11.85 dBd; HORIZONTAL read at whole "
                "degrees from 12 rows, linear in dB; VERTICAL read at whole degrees from 16 rows, "
                "linear in dB"});
  EXPECT_EQ(copy.carried, original.carried);
  // Read back and written again: the same bytes.
  EXPECT_EQ(FormatMsi(copy), ReadBytes("flat.msi"));
  // In dBi (11.85 dBd + 2.15), the same gain at every whole degree, read between the rows.
  for (int a = 0; a < 360; ++a) {
    const auto angle = static_cast<float>(a);
    EXPECT_NEAR(copy.gain - SampleAt(copy.horizontal, angle),
                original.gain + 2.15f - SampleAt(original.horizontal, angle), 0.0051f)
        << a;
    EXPECT_NEAR(copy.gain - SampleAt(copy.vertical, angle),
                original.gain + 2.15f - SampleAt(original.vertical, angle), 0.0051f)
        << a;
  }

  const ToolRun run = RunConvertTool({kZenithOmni, "omni.pln", "--dbd"});
  ASSERT_EQ(run.status, 0);
  EXPECT_NE(run.err.find("counts its angles from the zenith"), std::string::npos);
  const MsiPattern omni = Fixture("omni.pln");
  const std::vector<PatternSample> turned = CountedFromHorizon(Fixture(kZenithOmni).vertical);
  for (const PatternSample& row : omni.vertical) {
    EXPECT_NEAR(row.value, SampleAt(turned, row.angle), 0.0051f) << row.angle;
  }
  EXPECT_NEAR(omni.gain, 10.0f - 2.15f, 1e-4f);
  EXPECT_EQ(omni.gain_unit, GainUnit::kDbd);
  // Read again, the block is counted from the horizon and no longer warned about.
  EXPECT_EQ(RunConvertTool({"omni.pln", "O.ANT"}).err, "");
}

// ---- What real files contain ----

TEST_F(VendorFiles, ByteOrderMarkIsNoPartOfTheName) {
  ASSERT_EQ(RunConvertTool({kBomOmni, "BOM.ANT"}).status, 0);
  EXPECT_EQ(TextLines(ReadBytes("BOM.ANT"))[0], "BOM omni 3 dBd");
  EXPECT_EQ(Fixture(kBomOmni).name, "BOM omni 3 dBd");
}

// Rows a real file may hold: warned about by name and still converted.
TEST_F(VendorFiles, RoughRowsAreWarnedAboutAndConverted) {
  struct Case {
    const char* text;
    const char* warning;  // the whole line on standard error
  };
  const Case cases[] = {
      {"NAME n\nGAIN 5\nHORIZONTAL 3\n0 0\n90 -0.5\n180 -1.25\n",
       "lobemap-convert: r.msi: warning: HORIZONTAL has 2 rows of negative attenuation, gains "
       "above GAIN (the lowest -1.25 dB at 180\xC2\xB0): converted as given\n"},
      {"NAME n\nGAIN 5\nHORIZONTAL 2\n5 0\n180 10\n",
       "lobemap-convert: r.msi: warning: HORIZONTAL has no row at 0\xC2\xB0 (the main "
       "direction): read between the rows at 180\xC2\xB0 and 5\xC2\xB0\n"},
      {"NAME n\nGAIN 5\nHORIZONTAL 1\n0 0\nVERTICAL 3\n2 0\n90 20\n270 20\n",
       "lobemap-convert: r.msi: warning: VERTICAL has no row at 0\xC2\xB0 (the horizon): read "
       "between the rows at 270\xC2\xB0 and 2\xC2\xB0\n"},
      {"NAME n\nGAIN 5\nHORIZONTAL 1\n0 0\nVERTICAL 3\n0 1\n3 -0.2\n90 20\n",
       "lobemap-convert: r.msi: warning: VERTICAL has 1 row of negative attenuation, gains "
       "above GAIN (the lowest -0.20 dB at 3\xC2\xB0): converted as given\n"},
  };
  for (const Case& c : cases) {
    WriteBytes("r.msi", c.text);
    const ToolRun run = RunConvertTool({"r.msi", "R.ANT"});
    EXPECT_EQ(run.status, 0) << c.text;
    EXPECT_EQ(run.err, c.warning);
    EXPECT_TRUE(std::filesystem::exists("R.ANT")) << c.text;
    std::filesystem::remove("R.ANT");
  }
}

// ---- Names F4 loads, many files at once ----

TEST(VendorNames, WhatF4Loads) {
  struct Case {
    const char* name;
    const char* problem;
  };
  const Case cases[] = {
      {"PANEL.ANT", ""},
      {"p_6-a.ant", ""},
      {"PANEL6~1.ANT", ""},
      {"PANEL65-18-4DT.ANT", "it is longer than 8 characters, a point and 3"},
      {"PANEL.ANTX", "it is longer than 8 characters, a point and 3"},
      {"MY ANT.ANT", "it holds a blank"},
      {"A+B.ANT", "it holds a character that cannot be typed in a short name: +"},
      {"A.B.ANT", "it holds more than one point"},
      {".ANT", "it has nothing before the point"},
  };
  for (const Case& c : cases) EXPECT_EQ(F4NameProblem(c.name), c.problem) << c.name;

  auto none = [](const std::string&) { return false; };
  EXPECT_EQ(ShortName("PANEL65-18-4DT", ".ANT", none), "PANEL6~1.ANT");
  EXPECT_EQ(ShortName("omni_6", ".ANT", none), "OMNI_6.ANT");
  EXPECT_EQ(ShortName("Kathrein 80010", ".ANT", none), "KATHRE~1.ANT");
  EXPECT_EQ(ShortName("+++", ".ANT", none), "ANTENNA.ANT");
  auto first_nine = [](const std::string& n) { return n == "OMNI_6.ANT" || n[6] == '~'; };
  EXPECT_EQ(ShortName("omni_6", ".ANT", first_nine), "OMNI_~10.ANT");
}

TEST_F(VendorFiles, BatchIntoAFolder) {
  std::filesystem::copy_file(kPanelFlat, "PANEL65-18-4DT.pln");
  std::filesystem::copy_file(kPanelDown, "PANEL65-18-4DT-B.msi");
  std::filesystem::copy_file(kHorizonOmni, "omni_6.pln");
  std::filesystem::create_directory("out");
  WriteBytes("out/OMNI_6.ANT", "Someone else's file\r\n");
  const std::vector<std::string> args = {"-d", "out", "PANEL65-18-4DT.pln", "PANEL65-18-4DT-B.msi",
                                         "omni_6.pln"};
  ToolRun run = RunConvertTool(args);
  ASSERT_EQ(run.status, 0) << run.err;
  const char* mapping =
      "PANEL65-18-4DT.pln -> out/PANEL6~1.ANT\n"
      "PANEL65-18-4DT-B.msi -> out/PANEL6~2.ANT\n"
      "omni_6.pln -> out/OMNI_6~1.ANT\n";
  EXPECT_EQ(run.out, mapping);
  EXPECT_EQ(ReadBytes("out/OMNI_6.ANT"), "Someone else's file\r\n");
  EXPECT_EQ(TextLines(ReadBytes("out/PANEL6~2.ANT"))[0], "ACME Panel 65/17 T6");
  // Again: the files it made are replaced under the same names.
  run = RunConvertTool(args);
  EXPECT_EQ(run.out, mapping);
  EXPECT_EQ(lobemap::testing::NamesIn("out").size(), 4u);

  // A bad file among them: the others are converted, the status is that of bad input.
  WriteBytes("bad.msi", "GAIN 3\nHORIZONTAL 2\n0 0\n");
  run = RunConvertTool({"-d", "new", "bad.msi", "omni_6.pln", "notes.txt"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "omni_6.pln -> new/OMNI_6.ANT\n");
  EXPECT_EQ(run.err,
            "lobemap-convert: bad.msi:3: HORIZONTAL (line 2) declares 2 rows, the file ends after "
            "1\n"
            "lobemap-convert: notes.txt: not a pattern (.msi, .pln) or an antenna file\n"
            "lobemap-convert: 2 of 3 files not converted\n");
  EXPECT_EQ(lobemap::testing::NamesIn("new"), std::set<std::string>{"OMNI_6.ANT"});

  // An antenna file into a folder keeps its name as a pattern.
  run = RunConvertTool({"out/PANEL6~2.ANT", "new"});
  EXPECT_EQ(run.out, "out/PANEL6~2.ANT -> new/PANEL6~2.msi\n");
}

TEST_F(VendorFiles, ExplicitNameF4CannotLoadIsWarnedAbout) {
  const ToolRun run = RunConvertTool({kPanelDown, "PANEL65-18-4DT.ANT"});
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.err,
            "lobemap-convert: PANEL65-18-4DT.ANT: warning: F4 cannot load this name (it is longer "
            "than 8 characters, a point and 3); rename the file to PANEL6~1.ANT to load it\n");
  EXPECT_TRUE(std::filesystem::exists("PANEL65-18-4DT.ANT"));
}

// ---- Patterns given to lobemap-calc ----

TEST_F(VendorFiles, CalcTakesPatternsAsConverted) {
  ASSERT_EQ(RunConvertTool({kPanelDown, "PANEL.ANT"}).status, 0);
  std::string weak = "Weak\r\n";
  for (int n = 0; n <= 36; ++n) weak += " -60.00\r\n";
  WriteBytes("WEAK.ANT", weak);
  for (const char* tilt : {"-6", "0", "10"}) {
    std::ostringstream out_msi, out_ant, err;
    ASSERT_EQ(RunCalc({kPanelDown, "WEAK.ANT", "--tilt", tilt, "--csv", "-"}, out_msi, err), 0)
        << err.str();
    ASSERT_EQ(RunCalc({"PANEL.ANT", "WEAK.ANT", "--tilt", tilt, "--csv", "-"}, out_ant, err), 0);
    EXPECT_EQ(out_msi.str(), out_ant.str()) << tilt;
    std::ostringstream report;
    ASSERT_EQ(RunCalc({kPanelDown, "WEAK.ANT", "--tilt", tilt}, report, err), 0);
    const std::string first = TextLines(report.str())[0];  // "Max gain:  17.1dB"
    EXPECT_LE(std::stof(first.substr(first.find(':') + 1)), 17.1f) << tilt;
  }
  // Its warnings name the pattern; a broken pattern is bad input.
  std::ostringstream out, err;
  ASSERT_EQ(RunCalc({kZenithOmni, "WEAK.ANT"}, out, err), 0);
  EXPECT_EQ(err.str().rfind("lobemap-calc: " + kZenithOmni + ": warning: VERTICAL counts", 0), 0u);
  WriteBytes("bad.pln", "GAIN x\n");
  std::ostringstream bad_err;
  EXPECT_EQ(RunCalc({"bad.pln", "WEAK.ANT"}, out, bad_err), 2);
  EXPECT_EQ(bad_err.str(), "lobemap-calc: bad.pln:1: GAIN is not a number: x\n");
}

}  // namespace
}  // namespace lobemap::tools
