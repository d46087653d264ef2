// The F4 dialog: two antenna files read from the current directory, turned to their azimuths,
// antenna 1 weighted for its tilt, the panel rows refreshed, and the refusals with a beep.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "antenna/antenna_file.h"
#include "antenna/load_antennas.h"
#include "model/field_db.h"
#include "model/orientation.h"
#include "tests/antenna_test_support.h"

namespace lobemap::testing {
namespace {

// Antenna 1: 0, -1, ..., -36 dB at 0, 10, ..., 360 degrees (so 0 and 360 differ), and a
// vertical section whose on-axis sample is 2 dB and which falls 0.5 dB per degree off axis.
float Ant1Db(int n) {
  return -static_cast<float>(n);
}
float Ant1Sample(int n) {
  return 2.0f - 0.5f * static_cast<float>(std::abs(n - 21));
}
// Antenna 2: 0, -0.5, ..., -18 dB, no vertical section.
float Ant2Db(int n) {
  return -0.5f * static_cast<float>(n);
}

std::string Figure(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

std::string Ant1File() {
  std::string s = "Yagi 1\r\n";
  for (int n = 0; n <= 36; ++n) s += Figure(Ant1Db(n)) + "\r\n";
  s += "Some notes on the antenna\r\nVERTICAL\r\n";
  for (int n = 0; n <= 44; ++n) s += Figure(Ant1Sample(n)) + "\r\n";
  return s + "\r\n";  // the empty line keeps sample 44
}

std::string Ant2File() {
  std::string s = "Dipole\r\n";
  for (int n = 0; n <= 36; ++n) s += Figure(Ant2Db(n)) + "\r\n";
  return s + "VERTICAL\r\n9\r\n9\r\n";  // never read for antenna 2
}

// The horizontal diagram as loaded and filled in to whole degrees; `keep_zero` tells which end
// of the circle survives (antenna 1 keeps its 0-degree value, antenna 2 its 360-degree one).
AzimuthArray Interpolated(float (*db)(int), bool keep_zero) {
  AzimuthArray f{};
  for (int n = 0; n <= 36; ++n) f[static_cast<std::size_t>(10 * n)] = DbToField(db(n));
  if (keep_zero) {
    f[360] = f[0];
  } else {
    f[0] = f[360];
  }
  InterpolateHorizontal(f);
  return f;
}

VerticalArray ExpectedVertical() {
  VerticalArray v{};
  for (int n = 0; n <= 44; ++n) v[static_cast<std::size_t>(10 * n)] = Ant1Sample(n) - 2.0f;
  InterpolateVertical(v);
  return v;
}

class AntennaLoadTest : public AntennaConsoleTest {
 protected:
  void SetUp() override {
    AntennaConsoleTest::SetUp();
    WriteBytes("ANT1.ANT", Ant1File());
    WriteBytes("ANT2.ANT", Ant2File());
  }
  void Load(std::string_view keys) {
    display.type(keys);
    LoadAntennas(state, console);
    EXPECT_TRUE(display.keys.empty()) << "the dialog left keys unread";
  }
  // Rows 20 to 26: the antenna block of the panel.
  std::vector<std::string> PanelRows() const {
    std::vector<std::string> rows;
    for (int r = 20; r <= 26; ++r) rows.push_back(Row(r));
    return rows;
  }
  bool MarkerDrawn() const {
    const Raster& r = console.screen().raster;
    const bool word = console.screen().text.row_cp437(5).substr(73, 4) == "Tilt";
    return word && r.at(570, 80) == 15 && r.at(600, 80) == 15 && r.at(635, 80) == 15 &&
           r.at(625, 75) == 15 && r.at(625, 85) == 15;
  }
};

TEST_F(AntennaLoadTest, BothAntennasLoadWithoutTurningOrTilt) {
  Load("ANT1\n0\n0\nANT2\n0\n");

  EXPECT_EQ(display.beeps, 0);
  EXPECT_EQ(state.ant1.name, "Yagi 1");
  EXPECT_EQ(state.ant2.name, "Dipole");
  EXPECT_EQ(state.ant1.field, Interpolated(Ant1Db, true));
  EXPECT_EQ(state.ant2.field, Interpolated(Ant2Db, false));
  EXPECT_EQ(state.ant1.vert_ref, 2.0f);
  EXPECT_EQ(state.ant1.vert_field, ExpectedVertical());
  EXPECT_EQ(state.ant1.vert_field[210], 0.0f);
  EXPECT_EQ(state.ant1.vert_field[0], -10.5f);
  EXPECT_FLOAT_EQ(state.ant1.vert_field[215], -0.25f);
}

TEST_F(AntennaLoadTest, EachFileKeepsItsOwnEndOfTheCircle) {
  Load("ANT1\n0\n0\nANT2\n0\n");
  // Antenna 1 keeps its 0-degree value at both ends, antenna 2 its 360-degree value.
  EXPECT_EQ(state.ant1.field[0], DbToField(0));
  EXPECT_EQ(state.ant1.field[360], DbToField(0));
  EXPECT_EQ(state.ant2.field[0], DbToField(-18));
  EXPECT_EQ(state.ant2.field[360], DbToField(-18));
  EXPECT_FLOAT_EQ(state.ant1.field[355], (DbToField(-35) + DbToField(0)) / 2);
}

TEST_F(AntennaLoadTest, PanelShowsBothAntennas) {
  console.MoveCursor(21, 2);
  console.PrintText(std::string(26, 'X'));  // a longer earlier name: cleared to column 21 only
  Load("ant1\n-90\n30\nANT2.ANT\n400\n");

  EXPECT_EQ(Row(12), "");
  EXPECT_EQ(Row(20), " LOBEMAP ANT 1:");
  EXPECT_EQ(Row(21), " Yagi 1" + std::string(14, ' ') + "XXXXXX");
  EXPECT_EQ(Row(22), " Azimuth :-90");
  EXPECT_EQ(Row(23), " Tilt: 21");
  EXPECT_EQ(Row(24), " LOBEMAP ANT 2:");
  EXPECT_EQ(Row(25), " Dipole");
  EXPECT_EQ(Row(26), " Azimuth : 400");
  EXPECT_TRUE(MarkerDrawn());
}

TEST_F(AntennaLoadTest, AzimuthsTurnTheDiagrams) {
  Load("ANT1\n90\n0\nANT2\n-90\n");

  const AzimuthArray f1 = Interpolated(Ant1Db, true);
  const AzimuthArray f2 = Interpolated(Ant2Db, false);
  EXPECT_EQ(state.ant1.field, Rotate(f1, 90));
  EXPECT_EQ(state.ant1.field[0], f1[90]);
  EXPECT_EQ(state.ant1.field[270], f1[360]);
  EXPECT_EQ(state.ant1.field[271], f1[1]);
  EXPECT_EQ(state.azimuth2, -90.0f);  // kept as typed
  EXPECT_EQ(state.ant2.field, Rotate(f2, 270));
  EXPECT_EQ(state.ant2.field[0], f2[270]);
}

TEST_F(AntennaLoadTest, HalfDegreeAzimuthTakesSomeEntriesTwice) {
  Load("ANT1\n0.5\n0\nANT2\n0\n");
  const AzimuthArray f1 = Interpolated(Ant1Db, true);
  EXPECT_EQ(state.ant1.field[1], f1[2]);
  EXPECT_EQ(state.ant1.field[2], f1[2]);
  EXPECT_EQ(state.ant1.field[3], f1[4]);
}

struct TiltCase {
  const char* typed;
  float held;
  const char* panel_row;
  bool marker;
};

TEST_F(AntennaLoadTest, TiltWeightsAntennaOneTowardIndexZero) {
  const TiltCase cases[] = {
      {"30", 21, " Tilt: 21", true},   {"10", 10, " Tilt: 10", true},
      {"-3", -3, " Tilt:-3", true},  // an up-tilt
      {"-30", -21, " Tilt:-21", true}, {"0", 0, " Tilt: 0", false},
  };
  const AzimuthArray f1 = Interpolated(Ant1Db, true);
  const VerticalArray vert = ExpectedVertical();
  for (const TiltCase& c : cases) {
    SCOPED_TRACE(c.typed);
    Restart();
    Load(std::string("ANT1\n0\n") + c.typed + "\nANT2\n0\n");

    EXPECT_EQ(state.orientation1.tilt_deg, c.held);
    EXPECT_EQ(Row(23), c.panel_row);
    EXPECT_EQ(MarkerDrawn(), c.marker);
    EXPECT_EQ(state.ant1.field, TiltWeighted(f1, vert, TiltFactor(c.held)));
    // Antenna 2 is never tilted.
    EXPECT_EQ(state.ant2.field, Interpolated(Ant2Db, false));
  }
}

TEST_F(AntennaLoadTest, FullTiltReadsTheTopSampleAtIndexZero) {
  Load("ANT1\n90\n30\nANT2\n0\n");
  // Index 0 holds the 90-degree value, -9 dB, weighted by sample 0 (21 degrees above the
  // axis), -10.5 dB relative: -19.5 dB in all. Index 180 reads 21 degrees below, also -10.5.
  EXPECT_NEAR(state.ant1.field[0] / DbToField(-19.5f), 1.0f, 1e-5f);
  EXPECT_NEAR(state.ant1.field[180] / DbToField(-27 - 10.5f), 1.0f, 1e-5f);
  EXPECT_EQ(state.ant1.field[90], Interpolated(Ant1Db, true)[180]);  // on the axis
}

TEST_F(AntennaLoadTest, FileWithoutMarkerMakesTiltChangeNothing) {
  WriteBytes(
      "FLAT.ANT", "Flat\r\n" + [] {
        std::string s;
        for (int n = 0; n <= 36; ++n) s += Figure(Ant1Db(n)) + "\r\n";
        return s;
      }());
  state.ant1.vert_field.fill(5);
  Load("FLAT\n0\n15\nANT2\n0\n");
  EXPECT_EQ(state.ant1.vert_ref, 0.0f);
  for (float v : state.ant1.vert_field) ASSERT_EQ(v, 0.0f);
  EXPECT_EQ(state.ant1.field, Interpolated(Ant1Db, true));
}

TEST_F(AntennaLoadTest, LoadingAgainGivesTheSameAsLoadingOnce) {
  Load("ANT1\n45\n7\nANT2\n120\n");
  Load("ANT1\n200\n12\nANT2\n10.5\n");
  const ProgramState twice = state;

  Restart();
  Load("ANT1\n200\n12\nANT2\n10.5\n");
  EXPECT_EQ(state.ant1.field, twice.ant1.field);
  EXPECT_EQ(state.ant2.field, twice.ant2.field);
  EXPECT_EQ(state.ant1.vert_field, twice.ant1.vert_field);
  EXPECT_EQ(state.ant1.vert_ref, twice.ant1.vert_ref);
}

TEST_F(AntennaLoadTest, NamesAreFoundWithoutRegardToLetterCase) {
  std::filesystem::remove("ANT1.ANT");
  WriteBytes("ant1.ant", Ant1File());
  Load("Ant1.Ant\n0\n0\nANT2\n0\n");
  EXPECT_EQ(display.beeps, 0);
  EXPECT_EQ(state.ant1.name, "Yagi 1");
}

struct RefusalCase {
  const char* what;
  const char* typed;  // the answer to the file prompt
};

const RefusalCase kRefusals[] = {
    {"missing file", "NOPE"},
    {"empty name", ""},
    {"blanks only", "   "},
    {"blank before the name", " ANT1"},
    {"name longer than eight characters", "ANT1LONGER"},
    {"directory part", "SUB/ANT1"},
    {"wildcard", "ANT?"},
};

TEST_F(AntennaLoadTest, FirstFileRefusedWithABeep) {
  std::filesystem::create_directory("SUB");
  WriteBytes("SUB/ANT1.ANT", Ant1File());
  WriteBytes("ANT1LONG.ANT", Ant1File());  // what the longer name would cut to
  for (const RefusalCase& c : kRefusals) {
    SCOPED_TRACE(c.what);
    Restart();
    display.beeps = 0;
    const std::vector<std::string> panel = PanelRows();

    // No second prompt: Load fails if any key is left unread, and would run out of keys
    // (ending the session) if the dialog went on to ask for more.
    Load(std::string(c.typed) + "\n10\n5\n");

    EXPECT_EQ(display.beeps, 1);
    EXPECT_EQ(state.orientation1.azimuth, 10.0f);
    EXPECT_EQ(state.orientation1.tilt_deg, 5.0f);
    EXPECT_TRUE(MarkerDrawn());
    EXPECT_EQ(state.ant1.name, "10 dB OMNI");
    EXPECT_EQ(state.ant1.field, initial().ant1.field);
    EXPECT_EQ(state.ant1.vert_field, initial().ant1.vert_field);
    EXPECT_EQ(PanelRows(), panel);  // still the old antenna 1
    EXPECT_EQ(Row(21), " 10 dB OMNI");
    EXPECT_EQ(Row(12), "");
  }
}

TEST_F(AntennaLoadTest, SecondFileRefusedWithABeep) {
  std::filesystem::create_directory("SUB");
  WriteBytes("SUB/ANT2.ANT", Ant2File());
  for (const RefusalCase& c : kRefusals) {
    SCOPED_TRACE(c.what);
    Restart();
    display.beeps = 0;

    Load(std::string("ANT1\n0\n0\n") + c.typed + "\n33\n");

    EXPECT_EQ(display.beeps, 1);
    EXPECT_EQ(state.ant1.field, Interpolated(Ant1Db, true));  // antenna 1 is ready
    EXPECT_EQ(Row(21), " Yagi 1");
    EXPECT_EQ(state.azimuth2, 33.0f);
    EXPECT_EQ(state.ant2.name, "Dummy load");
    EXPECT_EQ(state.ant2.field, initial().ant2.field);
    EXPECT_EQ(Row(25), " Dummy load");
    EXPECT_EQ(Row(26), " Azimuth : 0");  // the earlier azimuth, as before
  }
}

TEST_F(AntennaLoadTest, EmptyNameIsRefusedInAnEmptyDirectory) {
  std::filesystem::remove("ANT1.ANT");
  std::filesystem::remove("ANT2.ANT");
  Load("\n0\n0\n");
  EXPECT_EQ(display.beeps, 1);
  EXPECT_EQ(state.ant1.name, "10 dB OMNI");
}

struct PromptCase {
  const char* typed;  // the keys before they run out
  const char* row12;  // the prompt line at that moment
};

TEST_F(AntennaLoadTest, PromptsFollowOneAnotherOnRowTwelve) {
  const PromptCase cases[] = {
      {"", " File1:"},
      {"ANT1", " File1:ANT1"},
      {"ANT1\n", " Azim :?"},
      {"ANT1\n12\n", " Tilt :?"},
      {"ANT1\n12\n0\n", " File2:"},
      {"ANT1\n12\n0\nANT2\n", " Azim :?"},
  };
  for (const PromptCase& c : cases) {
    SCOPED_TRACE(c.typed);
    Restart();
    display.type(c.typed);
    EXPECT_THROW(LoadAntennas(state, console), SessionEnd);
    EXPECT_EQ(Row(12), c.row12);
  }
}

}  // namespace
}  // namespace lobemap::testing
