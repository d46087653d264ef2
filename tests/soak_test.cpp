// The random-key soak: its keys never lead outside its directory and are the same for the same
// seed; its checks catch a wrong end, a temporary file left behind, a saved file that does not
// load and a file that has gone; and a short soak of the whole program is sound.

#include "fuzz/soak/soak.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lobemap::soak {
namespace {

TEST(SoakGeneratorTest, KeysNeverLeadOutsideTheDirectory) {
  for (std::uint64_t seed : {1u, 2u, 99u}) {
    for (std::uint64_t index = 0; index < 60; ++index) {
      SCOPED_TRACE(::testing::Message() << "seed " << seed << " session " << index);
      const std::vector<Key> keys = SessionGenerator(seed, index).Keys(3000);
      ASSERT_EQ(keys.size(), 3000u);
      EXPECT_EQ(OutsideKey(keys), "");
    }
  }
}

// The rule itself: the keys a session may not hold.
TEST(SoakGeneratorTest, RuleRefusesKeysThatLeadOutside) {
  struct Case {
    const char* typed;
    std::vector<Key> extra;  // pressed after the typed text
    const char* outside;
  };
  const Case cases[] = {
      {"sub/DIPOLE", {}, ""},
      {"nosub/X\n", {Key::Named(NamedKey::kLeft), Key::Named(NamedKey::kEnter)}, ""},
      {"..\\X", {}, "a backslash at key 2"},
      {"/etc/x", {}, "a slash not after \"sub\" at key 0"},
      {"su/x", {}, "a slash not after \"sub\" at key 2"},
      {"sub",
       {Key::Named(NamedKey::kLeft), Key::Char('/')},
       "a cursor key not followed by Enter at key 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    testing::ScriptedDisplay d;
    d.type(c.typed);
    std::vector<Key> keys(d.keys.begin(), d.keys.end());
    keys.insert(keys.end(), c.extra.begin(), c.extra.end());
    EXPECT_EQ(OutsideKey(keys), c.outside);
  }
}

TEST(SoakGeneratorTest, SeedAndSessionChooseTheKeys) {
  struct Case {
    std::uint64_t seed_a, index_a, seed_b, index_b;
    bool same;
  };
  const Case cases[] = {
      {1, 0, 1, 0, true},  {7, 12345, 7, 12345, true},   {1, 0, 1, 1, false},
      {1, 0, 2, 0, false}, {1ull << 40, 3, 0, 3, false},  // the high half of the seed counts too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.seed_a << "/" << c.index_a << " " << c.seed_b << "/" << c.index_b);
    SessionGenerator a(c.seed_a, c.index_a);
    SessionGenerator b(c.seed_b, c.index_b);
    const bool same = a.CommandLine() == b.CommandLine() && a.Keys(500) == b.Keys(500);
    EXPECT_EQ(same, c.same);
  }
}

// Runs each test in a soak directory of its own.
class SoakCheckTest : public ::testing::Test {
 protected:
  SoakDirectory directory_;
  Totals totals_;
};

TEST_F(SoakCheckTest, FileCheckCatchesLostAndBrokenFiles) {
  const std::string saved = StartFiles().back().bytes;  // in the form the program saves
  struct Case {
    const char* what;
    Files before;
    Files after;
    const char* problem;  // part of the report, "" for none
    std::uint64_t saved_files;
  };
  const Case cases[] = {
      {"nothing written", {{"./A.ANT", saved}}, {{"./A.ANT", saved}}, "", 0},
      {"a new file", {}, {{"./NEW.ANT", saved}}, "", 1},
      {"a file replaced", {{"sub/A.ANT", "old"}}, {{"sub/A.ANT", saved}}, "", 1},
      {"a temporary file left", {}, {{"./.RESULT.ANT.Ab12Cd", saved}}, "temporary file", 0},
      {"a saved file beyond the single range",
       {},
       {{"./BAD.ANT", "Bad\r\n400\r\n"}},
       "saved file ./BAD.ANT: loading it ends in error 6",
       1},
      {"a file gone", {{"./A.ANT", saved}}, {}, "file ./A.ANT is gone", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Totals totals;
    const std::string problem = CheckFiles(c.before, c.after, totals);
    if (*c.problem == '\0') {
      EXPECT_EQ(problem, "");
    } else {
      EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
    EXPECT_EQ(totals.saved_files, c.saved_files);
  }
}

TEST_F(SoakCheckTest, EndCheckCatchesAWrongErrorScreen) {
  // A file name with a '+' ends the run with a bad file name: the screen shows error 64.
  ProgramState state;
  testing::ScriptedDisplay display;
  display.press(4).type("A+B\n0\n0\n");
  Console console(display);
  ASSERT_EQ(RunProgram(state, console, ""), ProgramEnd::kFailed);
  ASSERT_EQ(state.error_number, kBadFileName);
  EXPECT_EQ(CheckEnd(ProgramEnd::kFailed, state, console, 0, totals_), "");

  struct Case {
    ProgramEnd end;
    short number;
    std::size_t keys_left;
    const char* problem;
  };
  const Case cases[] = {
      {ProgramEnd::kFailed, 12, 0, "error number 12 is not in the table"},
      {ProgramEnd::kFailed, 62, 0, "the error screen does not show \"Error occured:  62\""},
      {ProgramEnd::kKeysExhausted, 0, 3, "the session stopped with keys left"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    ProgramState wrong = state;
    wrong.error_number = c.number;
    EXPECT_EQ(CheckEnd(c.end, wrong, console, c.keys_left, totals_), c.problem);
  }
}

TEST_F(SoakCheckTest, ShortSoakIsSound) {
  for (std::uint64_t i = 0; i < 30; ++i) {
    SessionGenerator generator(7, i);
    const std::string command_line = generator.CommandLine();
    EXPECT_EQ(RunSession(generator.Keys(1500), command_line, totals_), "") << "session " << i;
  }
  EXPECT_EQ(totals_.sessions, 30u);
  // The sessions ended in all three ways and saved files that loaded again.
  EXPECT_GT(totals_.closed, 0u);
  EXPECT_GT(totals_.exhausted, 0u);
  EXPECT_GT(totals_.failed, 0u);
  EXPECT_GT(totals_.saved_files, 0u);
}

}  // namespace
}  // namespace lobemap::soak
