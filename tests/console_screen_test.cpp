// The console's screen: modes, clearing, colours, text output into the text grid and the
// raster, wrapping at column 80 and scrolling at the bottom row.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "model/program_error.h"
#include "support/program_error_number.h"
#include "support/scripted_display.h"

namespace lobemap {
namespace {

using testing::ErrorNumberOf;
using testing::ScriptedDisplay;

// Drives a console against a scripted display and reads back the two records it keeps of the
// screen, the text grid and the pixel raster. The fixture gives each of its tests a new Console
// with its own ScriptedDisplay, and its helpers read rows, single pixels and whole glyph cells. A
// typical test sets the mode, places the cursor, prints or draws, then compares grid, raster and
// cursor. A new console is in the text mode, so tests that need thirty rows call SetGraphicsMode
// first.
class ConsoleScreenTest : public ::testing::Test {
 protected:
  std::string Row(int row) const { return console.screen().text.row_utf8(row); }
  int Pixel(int x, int y) const { return console.screen().raster.at(x, y); }
  // How many pixels of the raster hold a colour other than 0.
  int LitPixels() const {
    // Each comparison adds 0 or 1, so the sum counts pixels and not their colour values.
    int lit = 0;
    for (auto p : console.screen().raster.pixels()) lit += p != 0;
    return lit;
  }
  // The pixels of one text cell, row by row, as they should look for `ch` in `fg` on black.
  bool CellShows(int row, int col, unsigned char ch, int fg) const {
    for (int y = 0; y < 16; ++y) {
      // The highest bit of a glyph row is its leftmost pixel, so 0x80 >> x selects column x of the
      // cell.
      const unsigned bits = Font::Default().row_bits(ch, y);
      for (int x = 0; x < 8; ++x) {
        const int expected = (bits & (0x80u >> x)) != 0 ? fg : 0;
        // Rows and columns count from 1 but pixels from 0: cell (25, 80) starts at x = 8 * 79 =
        // 632, y = 16 * 24 = 384.
        if (Pixel(8 * (col - 1) + x, 16 * (row - 1) + y) != expected) return false;
      }
    }
    return true;
  }

  // Must stay declared before the console, which is constructed from it; members are built in this
  // order and destroyed in reverse.
  ScriptedDisplay display;
  Console console{display};
};

TEST_F(ConsoleScreenTest, StartsInTheTextModeWithA25RowGrid) {
  EXPECT_EQ(console.mode(), ScreenMode::kText);
  EXPECT_EQ(console.screen().text.rows(), 25);
  EXPECT_EQ(console.cursor_row(), 1);
  EXPECT_EQ(console.cursor_col(), 1);
  // Colour 15 is what later tests expect in their pixels when they set no colour.
  EXPECT_EQ(console.color(), 15);
  EXPECT_EQ(LitPixels(), 0);
}

TEST_F(ConsoleScreenTest, GraphicsModeFromTheTextModeClearsAndGivesThirtyRows) {
  // Gives the mode change something to clear, in the grid as well as in the raster.
  console.PrintText("closing screen");
  console.SetGraphicsMode();
  EXPECT_EQ(console.mode(), ScreenMode::kGraphics);
  EXPECT_EQ(console.screen().text.rows(), 30);
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(LitPixels(), 0);
  EXPECT_EQ(console.cursor_row(), 1);
  EXPECT_EQ(console.cursor_col(), 1);
}

TEST_F(ConsoleScreenTest, GraphicsModeInTheGraphicsModeChangesNothing) {
  console.SetGraphicsMode();
  console.MoveCursor(12, 2);
  console.PrintText("kept");
  console.PlotPoint(600, 400);
  // This second call must neither clear the screen nor home the cursor.
  console.SetGraphicsMode();
  // Printing began in column 2, so column 1 stays blank; four characters then leave the cursor in
  // column 6.
  EXPECT_EQ(Row(12), " kept");
  EXPECT_EQ(Pixel(600, 400), 15);
  EXPECT_EQ(console.cursor_row(), 12);
  EXPECT_EQ(console.cursor_col(), 6);
}

TEST(ConsoleScreenGraphicsUnavailable, RaisesFiveMarkedAsGraphicsUnavailable) {
  ScriptedDisplay display(/*graphics=*/false);
  Console console(display);
  try {
    console.SetGraphicsMode();
    // FAIL returns from the test, so the checks below run only after an error was raised.
    FAIL() << "no error raised";
  } catch (const ProgramError& error) {
    EXPECT_EQ(error.number(), kIllegalFunctionCall);
    EXPECT_TRUE(error.graphics_unavailable());
  }
  // A refused change leaves the console in the mode it had.
  EXPECT_EQ(console.mode(), ScreenMode::kText);
  // Any other error 5 is an ordinary one.
  try {
    console.SetColor(16);
    FAIL() << "no error raised";
  } catch (const ProgramError& error) {
    EXPECT_EQ(error.number(), kIllegalFunctionCall);
    EXPECT_FALSE(error.graphics_unavailable());
  }
}

TEST_F(ConsoleScreenTest, TextModeGivesTwentyFiveRowsDrawnInTheTopOfTheRaster) {
  console.SetGraphicsMode();
  // Row 30 lies below the 25 rows of the text mode, so the count of lit pixels after the change
  // shows that the whole raster is cleared.
  console.MoveCursor(30, 1);
  console.PrintText("graphics");
  console.SetTextMode();
  EXPECT_EQ(console.mode(), ScreenMode::kText);
  EXPECT_EQ(console.screen().text.rows(), 25);
  EXPECT_EQ(LitPixels(), 0);
  EXPECT_EQ(console.cursor_row(), 1);
  console.MoveCursor(25, 80);
  // Filling the last cell does not scroll yet, so the W is still on row 25 when it is checked.
  console.PrintText("W");
  EXPECT_TRUE(CellShows(25, 80, 'W', 15));  // pixel rows 384 to 399
  EXPECT_EQ(ErrorNumberOf([&] { console.MoveCursor(26, 1); }), 5);
}

TEST_F(ConsoleScreenTest, ClearScreenBlanksEverythingAndHomesTheCursor) {
  console.SetGraphicsMode();
  console.MoveCursor(20, 40);
  console.PrintText("text");
  console.DrawLine(0, 0, 639, 479);
  console.ClearScreen();
  EXPECT_EQ(LitPixels(), 0);
  // A blank row reads as an empty string, leaving one newline for each of the 30 rows.
  EXPECT_EQ(console.screen().text.to_utf8(), std::string(30, '\n'));
  EXPECT_EQ(console.cursor_row(), 1);
  EXPECT_EQ(console.cursor_col(), 1);
  EXPECT_EQ(console.mode(), ScreenMode::kGraphics);
}

TEST_F(ConsoleScreenTest, ArgumentsOutsideTheScreenRaiseFive) {
  console.SetGraphicsMode();
  struct Case {
    int row, col;
  };
  // The first four cases step just one past each edge of the 30 by 80 grid.
  for (Case c : {Case{0, 1}, Case{31, 1}, Case{1, 0}, Case{1, 81}, Case{-5, -5}}) {
    EXPECT_EQ(ErrorNumberOf([&] { console.MoveCursor(c.row, c.col); }), 5) << c.row << "," << c.col;
  }
  // The far corner is still valid; ErrorNumberOf gives 0 when nothing is raised.
  EXPECT_EQ(ErrorNumberOf([&] { console.MoveCursor(30, 80); }), 0);
  for (int fg : {-1, 16, 255}) EXPECT_EQ(ErrorNumberOf([&] { console.SetColor(fg); }), 5) << fg;
  for (int fg : {0, 15}) EXPECT_EQ(ErrorNumberOf([&] { console.SetColor(fg); }), 0) << fg;
}

TEST_F(ConsoleScreenTest, NumbersTakeTheirSignPositionAndOneTrailingBlank) {
  console.SetGraphicsMode();
  struct Case {
    float x;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {180, " 180 "}, {0.5f, " .5 "}, {-2.5f, "-2.5 "}, {0, " 0 "}, {1E-10f, " 1E-10 "},
  };
  for (const Case& c : cases) {
    console.ClearScreen();
    // The brackets make the trailing blank visible, since the text of a row ends at its last
    // character that is not blank.
    console.PrintText("[");
    console.PrintNumber(c.x);
    console.PrintText("]");
    EXPECT_EQ(Row(1), "[" + c.shown + "]") << c.x;
  }
  console.ClearScreen();
  console.PrintText("Space(");
  console.PrintNumber(180);
  console.PrintText("):");
  EXPECT_EQ(Row(1), "Space( 180 ):");
}

TEST_F(ConsoleScreenTest, LineFormsEndTheLineAndPictureFormsAddNothing) {
  console.SetGraphicsMode();
  console.MoveCursor(22, 2);
  console.PrintText("Azimuth :");
  console.PrintNumberLine(0);
  EXPECT_EQ(console.cursor_row(), 23);
  EXPECT_EQ(console.cursor_col(), 1);
  console.PrintText("[");
  // The picture is five characters wide, so 12.34 fills it as " 12.3" and the bracket follows at
  // once.
  console.PrintUsing("###.#", 12.34f);
  console.PrintText("]");
  console.PrintLine("ft");
  EXPECT_EQ(Row(22), " Azimuth : 0");
  EXPECT_EQ(Row(23), "[ 12.3]ft");
  EXPECT_EQ(console.cursor_row(), 24);
  EXPECT_EQ(console.cursor_col(), 1);
}

TEST_F(ConsoleScreenTest, CharactersAreRecordedInCodePage437) {
  console.SetGraphicsMode();
  console.PrintText("\xE9 T1 : 0 \xF8");
  EXPECT_EQ(Row(1), "Θ T1 : 0 °");
  // The grid keeps the code page byte; the conversion to UTF-8 happens when a row is read.
  EXPECT_EQ(console.screen().text.at(1, 1), 0xE9);
}

TEST_F(ConsoleScreenTest, ACharacterReplacesItsWholeCellInTheForegroundColour) {
  console.SetGraphicsMode();
  // Cover the cell at row 3, column 5 (pixels 32..39, 32..47) in red first.
  for (int y = 32; y < 48; ++y)
    console.DrawLine(32, static_cast<float>(y), 39, static_cast<float>(y), 4);
  console.SetColor(14);
  console.MoveCursor(3, 5);
  console.PrintText("A");
  // CellShows wants 0 wherever the glyph has no bit, so red left behind the letter would fail
  // here.
  EXPECT_TRUE(CellShows(3, 5, 'A', 14));
  EXPECT_NE(Font::Default().row_bits('A', 5), 0);  // the glyph has lit pixels to compare
  EXPECT_EQ(Pixel(40, 40), 0);                     // the next cell is untouched
  console.MoveCursor(3, 5);
  console.PrintText(" ");
  EXPECT_TRUE(CellShows(3, 5, ' ', 14));
  // CellShows takes its expectation from the font; this loop checks for plain black in the cell's
  // left column without it.
  for (int y = 32; y < 48; ++y) ASSERT_EQ(Pixel(32, y), 0);
}

TEST_F(ConsoleScreenTest, TheCursorWaitsPastColumnEightyUntilTheNextCharacter) {
  console.SetGraphicsMode();
  const std::string eighty(80, 'x');
  console.PrintText(eighty);
  EXPECT_EQ(console.cursor_row(), 1);
  // Column 81 means that a wrap is pending: the cursor can report it, though MoveCursor refuses it
  // as an argument.
  EXPECT_EQ(console.cursor_col(), 81);
  // The pending wrap happens first, then y is drawn in row 2, column 1, which leaves the cursor in
  // column 2.
  console.PrintText("y");
  EXPECT_EQ(Row(2), "y");
  EXPECT_EQ(console.cursor_row(), 2);
  EXPECT_EQ(console.cursor_col(), 2);
  EXPECT_TRUE(CellShows(2, 1, 'y', 15));
  // A full row ended by PrintLine moves down one row, not two.
  console.MoveCursor(5, 1);
  console.PrintLine(eighty);
  EXPECT_EQ(console.cursor_row(), 6);
  EXPECT_EQ(console.cursor_col(), 1);
  EXPECT_EQ(Row(5), eighty);
  EXPECT_EQ(Row(6), "");
}

TEST_F(ConsoleScreenTest, ANewLineOnTheLastRowScrollsTextAndPixelsUpOneRow) {
  console.SetGraphicsMode();
  console.MoveCursor(1, 1);
  console.PrintText("top");
  console.PlotPoint(300, 100);
  console.PlotPoint(300, 470);
  console.MoveCursor(30, 1);
  // There is no row 31 to move to, so the contents shift up and the cursor stays on row 30.
  console.PrintLine("bottom");
  EXPECT_EQ(Row(1), "");  // "top" has left the screen
  EXPECT_EQ(Row(29), "bottom");
  EXPECT_EQ(Row(30), "");
  EXPECT_EQ(console.cursor_row(), 30);
  EXPECT_EQ(console.cursor_col(), 1);
  // One text row is 16 pixels high, so the point at y = 100 moves to 84 and the one at 470 to 454.
  EXPECT_EQ(Pixel(300, 84), 15);
  EXPECT_EQ(Pixel(300, 100), 0);
  EXPECT_EQ(Pixel(300, 454), 15);
  EXPECT_TRUE(CellShows(29, 1, 'b', 15));
  // The row freed at the bottom must be black over its full width, pixel rows 464 to 479.
  for (int x = 0; x < 640; ++x) {
    for (int y = 464; y < 480; ++y) ASSERT_EQ(Pixel(x, y), 0) << x << "," << y;
  }
  // Wrapping past the last cell of the last row scrolls too.
  console.MoveCursor(30, 80);
  console.PrintText("ab");
  // The a fills column 80 without scrolling; the b then forces the wrap, which lifts the a to row
  // 29.
  EXPECT_EQ(Row(29), std::string(79, ' ') + "a");
  EXPECT_EQ(Row(30), "b");
}

TEST_F(ConsoleScreenTest, TheTextScreenScrollsWithinItsTwentyFiveRows) {
  console.MoveCursor(25, 1);
  console.PrintLine("last");
  EXPECT_EQ(Row(24), "last");
  EXPECT_TRUE(CellShows(24, 1, 'l', 15));  // pixel rows 368 to 383
  // The raster has room for a 26th row, but the text mode must scroll before reaching it.
  EXPECT_EQ(console.cursor_row(), 25);
}

TEST_F(ConsoleScreenTest, PresentHandsTheScreenToTheDisplay) {
  console.Present();
  // Nothing has changed since the first call, yet the display must still be handed the screen
  // again.
  console.Present();
  EXPECT_EQ(display.presents, 2);
  console.Beep();
  EXPECT_EQ(display.beeps, 1);
}

TEST(ConsoleScreenPalette, IsTheStandardSixteenColours) {
  struct Case {
    int index;
    Rgb rgb;
  };
  // Index 6 breaks the pattern of the dark colours: its green is 0x55 where 0xAA would be
  // expected, which makes it brown.
  const std::vector<Case> cases = {
      {0, {0x00, 0x00, 0x00}},  {1, {0x00, 0x00, 0xAA}},  {2, {0x00, 0xAA, 0x00}},
      {3, {0x00, 0xAA, 0xAA}},  {6, {0xAA, 0x55, 0x00}},  {7, {0xAA, 0xAA, 0xAA}},
      {8, {0x55, 0x55, 0x55}},  {9, {0x55, 0x55, 0xFF}},  {10, {0x55, 0xFF, 0x55}},
      {11, {0x55, 0xFF, 0xFF}}, {12, {0xFF, 0x55, 0x55}}, {13, {0xFF, 0x55, 0xFF}},
      {14, {0xFF, 0xFF, 0x55}}, {15, {0xFF, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    const Rgb& p = kPalette[static_cast<std::size_t>(c.index)];
    EXPECT_EQ(p.r, c.rgb.r) << c.index;
    EXPECT_EQ(p.g, c.rgb.g) << c.index;
    EXPECT_EQ(p.b, c.rgb.b) << c.index;
  }
}

}  // namespace
}  // namespace lobemap
