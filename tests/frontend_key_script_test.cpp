// The key notation of lobemap-script, and the headless display that delivers it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/front_end.h"
#include "frontend/headless/headless_display.h"
#include "frontend/headless/key_script.h"

namespace lobemap {
namespace {

// Covers the two halves of scripted input: ParseKeyScript, which turns notation into ScriptEvents
// or throws KeyScriptError, and HeadlessDisplay, whose next_key hands out the keys of such a list
// and writes a screen file at each marker it passes. The short builders here spell the expected
// keys, and Describe prints a list when a comparison fails. In the display tests the order of
// present, drawing and next_key matters, because a marker takes the screen as it stands when the
// following key is asked for.
ScriptEvent C(unsigned char c) {
  return ScriptEvent::Press(Key::Char(c));
}
ScriptEvent F(int n) {
  return ScriptEvent::Press(Key::Function(n));
}
ScriptEvent N(NamedKey k) {
  return ScriptEvent::Press(Key::Named(k));
}

// Markers return from the first switch; a key breaks out of it and is described by the second, so
// the final "?" is reached only by a key kind that has no case here.
std::string Describe(const ScriptEvent& e) {
  switch (e.kind) {
    case ScriptEvent::Kind::kShot:
      return "SHOT(" + e.path + ")";
    case ScriptEvent::Kind::kText:
      return "TEXT(" + e.path + ")";
    case ScriptEvent::Kind::kKey:
      break;
  }
  switch (e.key.kind) {
    case Key::Kind::kChar:
      // std::to_string gives the code rather than the glyph, so bytes beyond ASCII stay readable
      // in a failure message: 'a' prints as "char 97".
      return "char " + std::to_string(e.key.ch);
    case Key::Kind::kFunction:
      return "F" + std::to_string(e.key.function);
    case Key::Kind::kNamed:
      return "named " + std::to_string(static_cast<int>(e.key.named));
  }
  return "?";
}

std::string Describe(const std::vector<ScriptEvent>& events) {
  std::string out;
  for (const ScriptEvent& e : events) out += Describe(e) + "; ";
  return out;
}

struct ParseCase {
  const char* script;
  std::vector<ScriptEvent> expected;
};

// A literal { has to be doubled, because a single one opens a name, while } and }} both give one
// }. Characters outside ASCII arrive as UTF-8 and leave as one code page 437 byte: the two bytes
// C3 A9 become the single key 0x82.
TEST(KeyScriptParse, TurnsNotationIntoEvents) {
  const std::vector<ParseCase> cases = {
      {"", {}},
      {"aZ9 .", {C('a'), C('Z'), C('9'), C(' '), C('.')}},
      {"{F1}", {F(1)}},
      {"{F9}{F10}", {F(9), F(10)}},
      {"{f5}", {F(5)}},
      {"{ENTER}{Enter}{enter}", {N(NamedKey::kEnter), N(NamedKey::kEnter), N(NamedKey::kEnter)}},
      {"{BS}{ESC}", {N(NamedKey::kBackspace), N(NamedKey::kEscape)}},
      {"{UP}{Down}{left}{RIGHT}",
       {N(NamedKey::kUp), N(NamedKey::kDown), N(NamedKey::kLeft), N(NamedKey::kRight)}},
      {"{{", {C('{')}},
      {"{{F1}", {C('{'), C('F'), C('1'), C('}')}},
      {"}", {C('}')}},
      {"}}", {C('}')}},
      {"a}b", {C('a'), C('}'), C('b')}},
      {"12\n", {C('1'), C('2'), N(NamedKey::kEnter)}},
      {"1\r\n2", {C('1'), N(NamedKey::kEnter), C('2')}},  // CR LF is one Enter
      {"\n\n", {N(NamedKey::kEnter), N(NamedKey::kEnter)}},
      {"\xC3\xA9", {C(0x82)}},                   // e acute
      {"\xCE\x98\xC2\xB0", {C(0xE9), C(0xF8)}},  // the panel's theta and degree sign
      {"?", {C('?')}},
      {"{SHOT a.png}", {ScriptEvent::Shot("a.png")}},
      {"{shot   my shot.png  }", {ScriptEvent::Shot("my shot.png")}},
      {"{Text out/screen.txt}", {ScriptEvent::Text("out/screen.txt")}},
      {"{F7}{SHOT s.png}5", {F(7), ScriptEvent::Shot("s.png"), C('5')}},
  };
  for (const ParseCase& c : cases) {
    const std::vector<ScriptEvent> got = ParseKeyScript(c.script);
    EXPECT_EQ(got, c.expected) << "script \"" << c.script << "\" gave " << Describe(got);
  }
}

struct ErrorCase {
  const char* script;
  const char* message_part;  // the error names what it could not read
};

// A name must match exactly and close on its own line: {F01} and { F1} are refused, and so is a }
// that comes only after a line end. A marker without a file name is refused too.
TEST(KeyScriptParse, RejectsWhatItCannotType) {
  const std::vector<ErrorCase> cases = {
      {"{F11}", "{F11}"},
      {"{F0}", "{F0}"},
      {"{F01}", "{F01}"},
      {"{PGUP}", "{PGUP}"},
      {"ab{}", "{}"},
      {"{ F1}", "{ F1}"},
      {"{ENTER 2}", "{ENTER 2}"},
      {"{SHOT}", "SHOT"},
      {"{text   }", "TEXT"},
      {"{F1", "{F1"},
      {"{F1\n}", "{F1"},
      {"\xE2\x82\xAC", "\xE2\x82\xAC"},  // the euro sign has no code page 437 form
  };
  for (const ErrorCase& c : cases) {
    try {
      const std::vector<ScriptEvent> got = ParseKeyScript(c.script);
      // Reached only when nothing was thrown. The failure is not fatal, so the remaining scripts
      // are still tried.
      ADD_FAILURE() << "script \"" << c.script << "\" was accepted as " << Describe(got);
    } catch (const KeyScriptError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message_part), std::string::npos)
          << "script \"" << c.script << "\": " << e.what();
    }
  }
}

// A fixture with a screen whose text the markers save.
class HeadlessDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "headless_display_XXXXXX";
    // mkdtemp replaces the X characters in the string itself, so dir_ is taken from pattern only
    // after the call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Rows and columns count from 1, hence the i + 1. The rest of the row is not cleared: "later"
  // replaces "first" completely only because both have five letters.
  static void Write(Screen& screen, int row, const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      screen.text.put(row, static_cast<int>(i) + 1, static_cast<unsigned char>(text[i]));
    }
  }
  std::string dir_;
};

TEST_F(HeadlessDisplayTest, MarkersSaveTheScreenWhenTheNextKeyIsAskedFor) {
  std::ostringstream beeps;
  HeadlessDisplay display(
      {F(7), ScriptEvent::Text(Path("a.txt")), C('x'), ScriptEvent::Text(Path("b.txt"))}, beeps);
  Screen screen;
  Write(screen, 1, "first");
  display.present(screen);

  EXPECT_EQ(display.next_key(false), Key::Function(7));
  // Nothing is saved before the program asks for the key after the marker.
  std::ifstream not_yet(Path("a.txt"));
  EXPECT_FALSE(not_yet.good());

  Write(screen, 1, "later");
  // The screen was presented once, before "later" was drawn, yet the file must hold "later": the
  // marker saves the current content, not the content at the time of present.
  EXPECT_EQ(display.next_key(true), Key::Char('x'));
  EXPECT_EQ(Read(Path("a.txt")).substr(0, 6), "later\n");

  // A marker at the end is still written before the session ends.
  Write(screen, 2, "  two  ");
  EXPECT_THROW(display.next_key(false), SessionEnd);
  const std::string b = Read(Path("b.txt"));
  // Leading blanks are kept and trailing ones dropped: "later" and "  two" with their line ends
  // make 6 + 6 = 12 characters.
  EXPECT_EQ(b.substr(0, 12), "later\n  two\n");
  // A saved file has one line end for each screen row, blank rows included, so a row's number is
  // also its line number.
  EXPECT_EQ(std::count(b.begin(), b.end(), '\n'), screen.text.rows());
  EXPECT_TRUE(display.failed_outputs().empty());
}

TEST_F(HeadlessDisplayTest, RunOutOfKeysEndsTheSessionWhetherPolledOrWaiting) {
  // With one key in the script the second call must throw in both modes; in the waiting mode it
  // must not block for a key that can never come.
  for (bool wait : {false, true}) {
    std::ostringstream beeps;
    HeadlessDisplay display({C('1')}, beeps);
    EXPECT_EQ(display.next_key(wait), Key::Char('1'));
    try {
      display.next_key(wait);
      ADD_FAILURE() << "no SessionEnd, wait " << wait;
    } catch (const SessionEnd& end) {
      EXPECT_EQ(end.reason, SessionEnd::Reason::kKeysExhausted);
    }
  }
}

TEST_F(HeadlessDisplayTest, EachBeepIsOneLine) {
  std::ostringstream beeps;
  HeadlessDisplay display({}, beeps);
  display.beep();
  display.beep();
  EXPECT_EQ(beeps.str(), "BEEP\nBEEP\n");
}

TEST_F(HeadlessDisplayTest, AMarkerThatCannotWriteIsReportedAndTheRunGoesOn) {
  std::ostringstream beeps;
  const std::string bad = Path("no-such-dir/x.png");
  HeadlessDisplay display({ScriptEvent::Shot(bad), C('2')}, beeps);
  Screen screen;
  display.present(screen);
  EXPECT_EQ(display.next_key(false), Key::Char('2'));
  // Fatal on purpose: the next line indexes element 0.
  ASSERT_EQ(display.failed_outputs().size(), 1u);
  EXPECT_NE(display.failed_outputs()[0].find(bad), std::string::npos);
}

TEST(TerminalText, KeepsTheRowsUpToTheLastWrittenOne) {
  Screen screen;
  EXPECT_EQ(TerminalText(screen), "");
  screen.text.put(1, 1, 'A');
  screen.text.put(3, 2, 0xE9);  // theta, written to the terminal in UTF-8
  // Row 2 was never written but lies above a written row, so it stays as an empty line, and the
  // unwritten column 1 of row 3 becomes a blank. Rows after the third give nothing, unlike in a
  // saved file.
  EXPECT_EQ(TerminalText(screen), "A\n\n \xCE\x98\n");
}

}  // namespace
}  // namespace lobemap
