// The keyboard: function-key bindings, polling without waiting, and the typed entries of
// ReadField and ReadWholeLine with their echo, editing and "Redo from start".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "model/program_error.h"
#include "support/scripted_display.h"

namespace lobemap {
namespace {

using testing::ScriptedDisplay;

// A scripted display whose polls find no key once its keys are used up, and which records
// the text grid each time it is shown the screen.
class PollingDisplay : public ScriptedDisplay {
 public:
  std::optional<Key> next_key(bool wait) override {
    if (!wait && keys.empty()) return std::nullopt;
    if (wait) ++waits;
    return ScriptedDisplay::next_key(wait);
  }
  void present(const Screen& screen) override {
    ScriptedDisplay::present(screen);
    shown.push_back(screen.text.to_utf8());
  }
  int waits = 0;
  std::vector<std::string> shown;
};

class ConsoleKeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    console.SetGraphicsMode();
    for (int n = 1; n <= 9; ++n)
      console.BindFunctionKey(n, std::string(1, static_cast<char>('0' + n)));
  }
  std::string Row(int row) const { return console.screen().text.row_utf8(row); }
  bool CellIsBlack(int row, int col) const {
    for (int y = 16 * (row - 1); y < 16 * row; ++y) {
      for (int x = 8 * (col - 1); x < 8 * col; ++x) {
        if (console.screen().raster.at(x, y) != 0) return false;
      }
    }
    return true;
  }
  // Asks at row 12, column 2, as the dialogs do.
  float ReadNumber(std::string_view label) {
    console.MoveCursor(12, 2);
    console.PrintText(label);
    float value = -1;
    console.ReadField("", value);
    return value;
  }
  std::string ReadText(std::string_view prompt) {
    console.MoveCursor(12, 2);
    std::string value = "unset";
    console.ReadField(prompt, value);
    return value;
  }

  PollingDisplay display;
  Console console{display};
};

TEST_F(ConsoleKeyboardTest, PollingDeliversKeyTexts) {
  struct Case {
    Key key;
    std::string text;
  };
  const std::vector<Case> cases = {
      {Key::Function(5), "5"},
      {Key::Char('a'), "a"},
      {Key::Char(0xE9), "\xE9"},
      {Key::Function(10), std::string("\0D", 2)},  // F10 is not bound: the extended key
      {Key::Named(NamedKey::kUp), std::string("\0H", 2)},
      {Key::Named(NamedKey::kDown), std::string("\0P", 2)},
      {Key::Named(NamedKey::kLeft), std::string("\0K", 2)},
      {Key::Named(NamedKey::kRight), std::string("\0M", 2)},
      {Key::Named(NamedKey::kEnter), "\r"},
      {Key::Named(NamedKey::kBackspace), "\b"},
      {Key::Named(NamedKey::kEscape), "\x1b"},
  };
  for (const Case& c : cases) {
    display.keys.push_back(c.key);
    EXPECT_EQ(console.PollKey(), c.text) << c.text;
    EXPECT_EQ(console.PollKey(), "") << c.text;
  }
}

TEST_F(ConsoleKeyboardTest, AnUnboundFunctionKeyGivesItsExtendedCode) {
  Console fresh(display);  // nothing bound
  display.press(1).press(9);
  EXPECT_EQ(fresh.PollKey(), std::string("\0;", 2));
  EXPECT_EQ(fresh.PollKey(), std::string("\0C", 2));
}

TEST_F(ConsoleKeyboardTest, ABoundTextComesOneCharacterPerPollBeforeLaterKeys) {
  console.BindFunctionKey(2, "abc");
  display.press(2).type("z");
  EXPECT_EQ(console.PollKey(), "a");
  EXPECT_EQ(console.PollKey(), "b");
  EXPECT_EQ(console.PollKey(), "c");
  EXPECT_EQ(console.PollKey(), "z");
  EXPECT_EQ(console.PollKey(), "");
}

TEST_F(ConsoleKeyboardTest, BindingsKeepTheirFirstFifteenCharactersAndTenKeys) {
  console.BindFunctionKey(10, "ABCDEFGHIJKLMNOPQRST");
  display.press(10);
  std::string delivered;
  for (std::string k = console.PollKey(); !k.empty(); k = console.PollKey()) delivered += k;
  EXPECT_EQ(delivered, "ABCDEFGHIJKLMNO");
  for (int n : {0, 11, -1}) {
    try {
      console.BindFunctionKey(n, "x");
      ADD_FAILURE() << n;
    } catch (const ProgramError& error) {
      EXPECT_EQ(error.number(), kIllegalFunctionCall) << n;
    }
  }
}

TEST_F(ConsoleKeyboardTest, PollingShowsTheScreenOnlyWhenItChanged) {
  console.PollKey();
  const int after_first = display.presents;
  EXPECT_EQ(after_first, 1);
  console.PollKey();
  console.PollKey();
  EXPECT_EQ(display.presents, after_first);
  console.PlotPoint(5, 5);
  console.PollKey();
  EXPECT_EQ(display.presents, after_first + 1);
  EXPECT_EQ(display.waits, 0);  // polling never waits
}

TEST_F(ConsoleKeyboardTest, NumericEntriesAreOneNumberOrNothing) {
  struct Case {
    std::string typed;
    float value;
  };
  const std::vector<Case> cases = {
      {"180\n", 180}, {"\n", 0}, {"   \n", 0}, {" -2.5 \n", -2.5f}, {"1E3\n", 1000}, {".5\n", 0.5f},
  };
  for (const Case& c : cases) {
    console.ClearScreen();
    display.type(c.typed);
    EXPECT_EQ(ReadNumber("Ant height:"), c.value) << c.typed;
    EXPECT_EQ(Row(13), "") << c.typed;  // no "Redo from start"
    EXPECT_EQ(console.cursor_row(), 13);
    EXPECT_EQ(console.cursor_col(), 1);
  }
}

TEST_F(ConsoleKeyboardTest, ANumericEntryThatIsNotANumberIsAskedAgain) {
  for (std::string bad : {"12x", "1,2", "x", "1e39", "1D400", "2.5.1"}) {
    console.ClearScreen();
    display.type(bad + "\n7\n");
    EXPECT_EQ(ReadNumber("Ant height:"), 7) << bad;
    EXPECT_EQ(Row(12), " Ant height:? " + bad);
    EXPECT_EQ(Row(13), "Redo from start");
    EXPECT_EQ(Row(14), "? 7");
    EXPECT_EQ(console.cursor_row(), 15);
    EXPECT_EQ(console.cursor_col(), 1);
  }
}

TEST_F(ConsoleKeyboardTest, TextEntriesAreOneItemWithoutSurroundingBlanks) {
  struct Case {
    std::string typed;
    std::string item;
  };
  const std::vector<Case> cases = {
      {"  abc  \n", "abc"},
      {"\n", ""},
      {"DIPOLE.ANT\n", "DIPOLE.ANT"},
      {"\"a,b\"\n", "a,b"},         // quoted: the comma belongs to the item
      {"  \"x, y\"   \n", "x, y"},  // blanks may follow the closing quote
      {"\" padded \"\n", "padded"},
      {"\"open, ended\n", "open, ended"},  // no closing quote: the rest of the line
      {"a\"b\n", "a\"b"},                  // a quote inside an item is kept
  };
  for (const Case& c : cases) {
    console.ClearScreen();
    display.type(c.typed);
    EXPECT_EQ(ReadText("Name"), c.item) << c.typed;
    EXPECT_EQ(Row(13), "") << c.typed;
  }
}

TEST_F(ConsoleKeyboardTest, ATextEntryHoldingMoreThanOneItemIsAskedAgain) {
  for (std::string bad : {"a,b", ",", "\"a\" b", "\"a\",b"}) {
    console.ClearScreen();
    display.type(bad + "\nok\n");
    EXPECT_EQ(ReadText("File 1"), "ok") << bad;
    EXPECT_EQ(Row(12), " File 1? " + bad);
    EXPECT_EQ(Row(13), "Redo from start");
    EXPECT_EQ(Row(14), "File 1? ok");
  }
}

TEST_F(ConsoleKeyboardTest, RedoFromStartAtTheBottomRowScrolls) {
  console.MoveCursor(30, 1);
  display.type("12x\n4\n");
  float value = 0;
  console.ReadField("N", value);
  EXPECT_EQ(value, 4);
  EXPECT_EQ(Row(27), "N? 12x");
  EXPECT_EQ(Row(28), "Redo from start");
  EXPECT_EQ(Row(29), "N? 4");
  EXPECT_EQ(Row(30), "");
  EXPECT_EQ(console.cursor_row(), 30);
}

TEST_F(ConsoleKeyboardTest, BackspaceRemovesTheLastCharacterAndBlanksItsCell) {
  display.type("1234\b\b5\n");
  EXPECT_EQ(ReadNumber("Ant height:"), 125);
  EXPECT_EQ(Row(12), " Ant height:? 125");
  EXPECT_FALSE(CellIsBlack(12, 17));  // the 5 typed over the 3
  EXPECT_TRUE(CellIsBlack(12, 18));   // where the 4 stood
  // Backspace on an empty entry leaves the prompt alone.
  console.ClearScreen();
  display.type("\b\bx\n");
  EXPECT_EQ(ReadText("Q"), "x");
  EXPECT_EQ(Row(12), " Q? x");
}

TEST_F(ConsoleKeyboardTest, BackspaceCrossesBackOverAWrappedRow) {
  console.MoveCursor(5, 75);
  display.type("abcdefgh\b\b\bX\n");
  EXPECT_EQ(console.ReadWholeLine(""), "abcdeX");
  EXPECT_EQ(Row(5), std::string(74, ' ') + "abcdeX");
  EXPECT_EQ(Row(6), "");
  EXPECT_TRUE(CellIsBlack(6, 1));
  EXPECT_EQ(console.cursor_row(), 6);
  EXPECT_EQ(console.cursor_col(), 1);
}

TEST_F(ConsoleKeyboardTest, EscapeClearsTheWholeEntry) {
  display.type("wrong").press(NamedKey::kEscape).type("right\n");
  EXPECT_EQ(ReadText("Name"), "right");
  EXPECT_EQ(Row(12), " Name? right");
}

TEST_F(ConsoleKeyboardTest, FunctionKeysTypeTheirTextIntoAnEntry) {
  // F4 is bound to "4"; F10 is unbound and cursor keys do not edit: both are ignored.
  display.type("1").press(4).press(10).press(NamedKey::kLeft).press(NamedKey::kUp).type("0\n");
  EXPECT_EQ(ReadNumber("Ant height:"), 140);
  EXPECT_EQ(Row(12), " Ant height:? 140");
}

TEST_F(ConsoleKeyboardTest, TheRestOfAPolledBindingIsTypedIntoTheNextEntry) {
  console.BindFunctionKey(1, "ab");
  display.press(1).type("c\n");
  EXPECT_EQ(console.PollKey(), "a");
  EXPECT_EQ(console.ReadWholeLine(""), "bc");
}

TEST_F(ConsoleKeyboardTest, AWholeLineKeepsCommasAndBlanksAndHasNoQuestionMark) {
  console.MoveCursor(1, 8);
  display.type(" 3, 4 \n");
  EXPECT_EQ(console.ReadWholeLine("Tilt\xF8 (X)exit:"), " 3, 4 ");
  EXPECT_EQ(Row(1), "       Tilt° (X)exit: 3, 4");
  EXPECT_EQ(console.cursor_row(), 2);
  EXPECT_EQ(console.cursor_col(), 1);
}

TEST_F(ConsoleKeyboardTest, TheScreenIsShownBeforeEachKeyIsAwaited) {
  display.type("ab\n");
  console.MoveCursor(3, 1);
  console.ReadWholeLine("P:");
  ASSERT_EQ(display.waits, 3);
  ASSERT_GE(display.shown.size(), 3u);
  // The prompt, then each echo, was on the screen when the next key was awaited.
  const std::size_t n = display.shown.size();
  EXPECT_NE(display.shown[n - 3].find("P:\n"), std::string::npos);
  EXPECT_NE(display.shown[n - 2].find("P:a\n"), std::string::npos);
  EXPECT_NE(display.shown[n - 1].find("P:ab\n"), std::string::npos);
}

TEST_F(ConsoleKeyboardTest, AnEntryStopsGrowingAtItsLongestWithABeep) {
  display.type(std::string(300, 'n') + "\n");
  std::string line = console.ReadWholeLine("");
  EXPECT_EQ(line, std::string(255, 'n'));
  EXPECT_EQ(display.beeps, 45);
}

}  // namespace
}  // namespace lobemap
