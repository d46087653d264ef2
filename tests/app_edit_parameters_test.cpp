// The parameter form behind F1: its prompts, the answers it takes, keeps or refuses, and the
// five panel rows it writes again afterwards.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/edit_parameters.h"
#include "app/program.h"
#include "support/recording_display.h"
#include "support/screen_rows.h"

namespace lobemap {
namespace {

using testing::CellsColors;
using testing::RecordingDisplay;
using testing::TextRow;

// Calls the parameter form directly on a started program, without the command loop, and checks the
// settings, panel rows 1 to 5 and the prompt row 12. The form reads three lines in a fixed order:
// spacing, second phase, frequency. Its prompts share row 12, so an earlier one can only be found
// among the screens the display recorded. After the answers the form writes the panel again from
// the settings, including the spacing in feet, which depends on both spacing and frequency.
class EditParametersTest : public ::testing::Test {
 protected:
  void SetUp() override { StartUp(state, console, ""); }
  // All three answers, each ended by a newline, must be queued before the call, since the form
  // reads them without returning in between.
  void Edit(std::string_view answers) {
    display.type(answers);
    EditParameters(state, console);
  }
  std::string Row(int row) const { return console.screen().text.row_cp437(row); }
  // Columns 1 to 40 of a row: the panel side, clear of the labels at the right.
  std::string PanelSide(int row) const { return Row(row).substr(0, 40); }
  int Pixel(int x, int y) const { return console.screen().raster.at(x, y); }

  RecordingDisplay display;
  Console console{display};
  ProgramState state;
};

// Padded with blanks to column 40, so a comparison also fails when the tail of a longer old value
// is left behind.
std::string PanelText(std::string_view text) {
  return TextRow({{2, text}}).substr(0, 40);
}

TEST_F(EditParametersTest, AnswersSetTheFieldsAndThePanelRows) {
  struct Case {
    const char* answers;
    float spacing, phase2, freq;
    // Panel rows 1 to 5 from column 2. Row 3 is spacing / (frequency * 360) * 936 feet, so 180
    // degrees at 875 MHz gives 0.535, shown as 0.5.
    const char* rows[5];
  };
  // An empty answer keeps the old value, while text without a leading number counts as 0. Trailing
  // letters are dropped, so "12.5MHz" is 12.5, and D works as an exponent letter like E, so "2d2"
  // is 200.
  const Case cases[] = {
      {"\n\n\n",
       180,
       0,
       875,
       {"Freq : 875 Mhz", "Space: 180 \xF8", "     :  0.5ft", "\xE9 T1 : 0 \xF8",
        "\xE9 T2 : 0 \xF8"}},
      {"\n90\n\n",
       180,
       90,
       875,
       {"Freq : 875 Mhz", "Space: 180 \xF8", "     :  0.5ft", "\xE9 T1 : 0 \xF8",
        "\xE9 T2 : 90 \xF8"}},
      {"\n\n100\n",
       180,
       0,
       100,  // 180 / 36000 * 936 = 4.68
       {"Freq : 100 Mhz", "Space: 180 \xF8", "     :  4.7ft", "\xE9 T1 : 0 \xF8",
        "\xE9 T2 : 0 \xF8"}},
      {"12.5MHz\n\n\n",
       12.5f,
       0,
       875,
       {"Freq : 875 Mhz", "Space: 12.5 \xF8", "     :  0.0ft", "\xE9 T1 : 0 \xF8",
        "\xE9 T2 : 0 \xF8"}},
      {"abc\nabc\n\n",
       0,
       0,
       875,
       {"Freq : 875 Mhz", "Space: 0 \xF8", "     :  0.0ft", "\xE9 T1 : 0 \xF8",
        "\xE9 T2 : 0 \xF8"}},
      {"-90\n-45.5\n-100\n",
       -90,
       -45.5f,
       -100,  // 2.34 ft
       {"Freq :-100 Mhz", "Space:-90 \xF8", "     :  2.3ft", "\xE9 T1 : 0 \xF8",
        "\xE9 T2 :-45.5 \xF8"}},
      {"360\n\n.5\n",
       360,
       0,
       0.5f,  // 1872 ft overflows the picture
       {"Freq : .5 Mhz", "Space: 360 \xF8", "     :%1872.0ft", "\xE9 T1 : 0 \xF8",
        "\xE9 T2 : 0 \xF8"}},
      {"  7  \n1E1\n2d2\n",
       7,
       10,
       200,
       {"Freq : 200 Mhz", "Space: 7 \xF8", "     :  0.1ft", "\xE9 T1 : 0 \xF8",
        "\xE9 T2 : 10 \xF8"}},
  };
  for (const Case& c : cases) {
    RecordingDisplay d;
    Console con(d);
    ProgramState s;
    StartUp(s, con, "");
    d.type(c.answers);
    EditParameters(s, con);
    EXPECT_EQ(s.settings.spacing_deg, c.spacing) << c.answers;
    EXPECT_EQ(s.settings.phase2_deg, c.phase2) << c.answers;
    EXPECT_EQ(s.settings.freq_mhz, c.freq) << c.answers;
    // The form has no prompt for the first phase, so it must stay as start-up set it.
    EXPECT_EQ(s.settings.phase1_deg, 0) << c.answers;
    EXPECT_EQ(s.entry_text, "") << c.answers;
    for (int row = 1; row <= 5; ++row) {
      EXPECT_EQ(con.screen().text.row_cp437(row).substr(0, 40), PanelText(c.rows[row - 1]))
          << c.answers << " row " << row;
    }
    EXPECT_EQ(con.screen().text.row_cp437(12).substr(0, 21), std::string(21, ' ')) << c.answers;
    EXPECT_EQ(d.beeps, 0) << c.answers;
  }
}

TEST_F(EditParametersTest, PromptsShowTheCurrentValues) {
  state.settings.phase2_deg = -2.5f;
  Edit("90\n\n\n");
  // The whole row is compared, so each prompt must appear with nothing left of the one before.
  // Numbers carry a leading blank that a minus sign replaces.
  EXPECT_TRUE(display.showed(12, TextRow({{2, "Space( 180 ):? "}})));
  EXPECT_TRUE(display.showed(12, TextRow({{2, "\xE9 deg(-2.5 ):? "}})));
  EXPECT_TRUE(display.showed(12, TextRow({{2, "Mhz( 875 ):? "}})));
  EXPECT_EQ(state.settings.spacing_deg, 90);
  EXPECT_EQ(state.settings.phase2_deg, -2.5f);
}

TEST_F(EditParametersTest, EmptyAnswersStillRewriteTheRowsAndTheFrame) {
  for (int row = 1; row <= 7; ++row) {
    console.MoveCursor(row, 2);
    // The twenty X fill columns 2 to 21, the part the form rewrites; the YY in columns 22 and 23
    // must survive.
    console.PrintText("XXXXXXXXXXXXXXXXXXXXYY");  // columns 2 to 23
  }
  // Colour 0 erases the panel's two sides and its divider, so colour 3 at those points later
  // proves they were drawn again.
  for (int x : {1, 170}) console.DrawLine(static_cast<float>(x), 1, static_cast<float>(x), 450, 0);
  console.DrawLine(1, 160, 170, 160, 0);
  Edit("\n\n\n");
  EXPECT_EQ(PanelSide(1), TextRow({{2, "Freq : 875 Mhz"}, {22, "YY"}}).substr(0, 40));
  EXPECT_EQ(PanelSide(3), TextRow({{2, "     :  0.5ft"}, {22, "YY"}}).substr(0, 40));
  // Rows 6 and 7 are not the form's.
  EXPECT_EQ(PanelSide(6), TextRow({{2, "XXXXXXXXXXXXXXXXXXXXYY"}}).substr(0, 40));
  // The last point lies on the bottom edge, which was not erased above, so it only shows that the
  // edge is still there.
  const int frame[][2] = {{1, 300}, {170, 300}, {100, 160}, {1, 1}, {100, 450}};
  for (const auto& p : frame) EXPECT_EQ(Pixel(p[0], p[1]), 3) << p[0] << "," << p[1];
}

TEST_F(EditParametersTest, PanelRowsTakeTheColourInForceAndTheFormEndsInTheTextColour) {
  console.SetColor(14);
  Edit("\n\n\n");
  for (int row = 2; row <= 5; ++row) {  // row 1 has the frame's top line through it
    // Starts at column 2 because the frame's left side, at x = 1, runs through column 1.
    EXPECT_EQ(CellsColors(console.screen(), row, 2, 9), (std::set<int>{0, 14})) << row;
  }
  EXPECT_EQ(console.color(), 15);
}

TEST_F(EditParametersTest, AnAnswerPastColumn21IsWipedOnlyUpToIt) {
  // "Space( 180 ):? " takes columns 2 to 16, so the answer runs from column 17 to 26.
  Edit("0000000180\n\n\n");
  EXPECT_EQ(state.settings.spacing_deg, 180);
  // The wipe ends at column 21, so the last five of the ten digits, in columns 22 to 26, stay
  // beside the later prompts.
  EXPECT_TRUE(display.showed(12, TextRow({{2, "\xE9 deg( 0 ):? "}, {22, "00180"}})));
  EXPECT_EQ(Row(12), TextRow({{22, "00180"}}));
}

TEST_F(EditParametersTest, ALineWithACommaIsAskedForAgain) {
  // The comma makes the entry ask again instead of reading 1; the 5 then answers the spacing and
  // the two empty lines the other prompts.
  Edit("1,2\n5\n\n\n");
  EXPECT_EQ(state.settings.spacing_deg, 5);
  // The rows below the prompt line are left as the entry wrote them.
  EXPECT_EQ(Row(13), TextRow({{1, "Redo from start"}}));
  EXPECT_EQ(Row(14), TextRow({{1, "? 5"}}));
}

TEST_F(EditParametersTest, AZeroFrequencyIsRefusedWithABeep) {
  // "1E-50" is below the smallest single-precision number and becomes 0, and "-0" equals 0, so
  // both are refused like a plain zero.
  const char* zeros[] = {"0", "abc", "-0", "0.0E5", "1E-50"};
  for (const char* zero : zeros) {
    RecordingDisplay d;
    Console con(d);
    ProgramState s;
    StartUp(s, con, "");
    d.type("90\n45\n").type(zero).type("\n");
    // The spacing in feet divides by the frequency, so a zero that got through would fail here.
    EXPECT_NO_THROW(EditParameters(s, con)) << zero;
    EXPECT_EQ(s.settings.freq_mhz, 875) << zero;
    // One beep and no second prompt: the form goes on with the old frequency.
    EXPECT_EQ(d.beeps, 1) << zero;
    // The other answers of the same form are taken.
    EXPECT_EQ(s.settings.spacing_deg, 90) << zero;
    EXPECT_EQ(s.settings.phase2_deg, 45) << zero;
    EXPECT_EQ(con.screen().text.row_cp437(1).substr(0, 40), PanelText("Freq : 875 Mhz")) << zero;
    // Worked out from the new spacing and the kept frequency: 90 / 315000 * 936 = 0.267.
    EXPECT_EQ(con.screen().text.row_cp437(3).substr(0, 40), PanelText("     :  0.3ft")) << zero;
  }
}

}  // namespace
}  // namespace lobemap
