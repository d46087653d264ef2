// The classic computation with plain values: the same antennas, result, report and saved file
// as the program after F4, F1, F7, F2 and F6, and the textbook figures of two in-phase omnis.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program.h"
#include "model/classic_run.h"
#include "model/program_error.h"
#include "tests/antenna_test_support.h"
#include "tests/support/program_error_number.h"

namespace lobemap::testing {
namespace {

// An antenna file with the same figure in every direction.
std::string OmniFile(const std::string& name, const std::string& figure) {
  std::string text = name + "\r\n";
  for (int n = 0; n <= 36; ++n) text += figure + "\r\n";
  return text;
}

// A cardioid-like panel with a vertical section peaking 2 dB above the axis figure.
std::string PanelFile() {
  std::string text = "Panel 65\r\n";
  for (int n = 0; n <= 36; ++n) {
    const int off = n <= 18 ? n : 36 - n;
    text += std::to_string(15 - off) + ".5\r\n";
  }
  text += "a note\r\nVERTICAL\r\n";
  for (int n = 0; n < 45; ++n) text += std::to_string(-(n > 21 ? n - 21 : 21 - n)) + "\r\n";
  return text + "END\r\n";
}

TEST(ModelClassicRun, TwoInPhaseOmnisHalfAWaveApart) {
  const Pattern omni = ReadPattern(OmniFile("Omni", "10"), PatternParts::kHorizontalAndVertical);
  const ClassicRun run = ComputeClassic(omni, {}, omni, 0, StartSettings());
  // Broadside (index 0) the fields add: 10 x log10(2 x 100 / 10) = 13.0 dB. Along the line of
  // the antennas (index 90, reported as 360 - 90) the half wave cancels them.
  EXPECT_EQ(run.result.report[0], "Max gain:  13.0dB");
  EXPECT_EQ(run.result.report[1], "      AZ: 360 \xF8");
  EXPECT_EQ(run.result.report[3], "      AZ: 270 \xF8");
  EXPECT_EQ(run.result.sum.max_az, 0.0f);
  EXPECT_EQ(run.result.sum.min_az, 90.0f);
}

TEST(ModelClassicRun, ZeroFrequencyIsDivisionByZero) {
  const Pattern omni = ReadPattern(OmniFile("Omni", "10"), PatternParts::kHorizontal);
  ArraySettings settings = StartSettings();
  settings.freq_mhz = 0;
  EXPECT_EQ(ErrorNumberOf([&] { ComputeClassic(omni, {}, omni, 0, settings); }), kDivisionByZero);
}

class ModelClassicRunAgainstTheProgram : public InTempDir {};

struct Keys {
  const char* what;
  std::string file1;
  float az1, tilt;
  std::string file2;
  float az2;
  float spacing, phase, freq;
  int split;
};

// What the model computes is what the program shows and saves after the same answers.
TEST_F(ModelClassicRunAgainstTheProgram, SameFieldsReportAndSavedFile) {
  const std::string panel = PanelFile();
  const std::string omni = OmniFile("Omni 3", "3");
  // Three figures only: the start-up omni's field stays in the other entries.
  const std::string short_file = "Stub\r\n6\r\n5\r\n4\r\n";
  const Keys cases[] = {
      {"start-up settings", panel, 0, 0, omni, 0, 180, 0, 875, 1},
      {"turned, tilted, phased", panel, 30, 5, omni, 200, 120, 45, 875, 2},
      {"half degrees, tilt held at 21", panel, 0.5f, 30, panel, 359.5f, 90, -90, 100, 3},
      {"up-tilt, no spacing", panel, 0, -3, omni, 90, 0, 0, 875, 4},
      {"short files", short_file, 45, 2, short_file, 10, 180, 0, 875, 1},
  };
  for (const Keys& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes("A.ANT", c.file1);
    WriteBytes("B.ANT", c.file2);
    const auto num = [](float v) {
      std::string s = std::to_string(v);
      return s + "\n";
    };
    ScriptedDisplay display;
    display.press(4).type("A\n" + num(c.az1) + num(c.tilt) + "B\n" + num(c.az2));
    display.press(1).type(num(c.spacing) + num(c.phase) + num(c.freq));
    for (int k = 1; k < c.split; ++k) display.press(7);
    display.press(2).press(6).type("\nRun, " + std::string(c.what) + "\n");
    Console console(display);
    ProgramState state;
    ASSERT_EQ(RunProgram(state, console, ""), ProgramEnd::kKeysExhausted);
    ASSERT_EQ(display.beeps, 0);

    ArraySettings settings = StartSettings();
    settings.spacing_deg = c.spacing;
    settings.phase2_deg = c.phase;
    settings.freq_mhz = c.freq;
    settings.split_step = static_cast<float>(c.split);
    const ClassicRun run =
        ComputeClassic(ReadPattern(c.file1, PatternParts::kHorizontalAndVertical), {c.az1, c.tilt},
                       ReadPattern(c.file2, PatternParts::kHorizontal), c.az2, settings);

    EXPECT_EQ(run.ant1.name, state.ant1.name);
    EXPECT_EQ(run.ant1.field, state.ant1.field);
    EXPECT_EQ(run.ant1.vert_field, state.ant1.vert_field);
    EXPECT_EQ(run.ant1.vert_ref, state.ant1.vert_ref);
    EXPECT_EQ(run.ant2.name, state.ant2.name);
    EXPECT_EQ(run.ant2.field, state.ant2.field);
    EXPECT_EQ(run.orientation1.tilt_deg, state.orientation1.tilt_deg);
    EXPECT_EQ(run.result.sum.result_field, state.result_field);
    for (int k = 0; k < 4; ++k) {
      std::string row = console.screen().text.row_cp437(6 + k).substr(1, 20);
      row.erase(row.find_last_not_of(' ') + 1);
      EXPECT_EQ(run.result.report[static_cast<std::size_t>(k)], row) << "row " << 6 + k;
    }
    EXPECT_EQ(SavedResultBytes(
                  ResultToSave(run, run.result.sum.result_field, "Run, " + std::string(c.what))),
              ReadBytes("RESULT.ANT"));
  }
}

}  // namespace
}  // namespace lobemap::testing
