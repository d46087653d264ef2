// The F6 dialog: result_field written as an antenna file in the current directory, read back
// by F4, and failures that leave no partial file and keep the earlier one.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "antenna/antenna_file.h"
#include "antenna/load_antennas.h"
#include "antenna/save_result.h"
#include "model/field_db.h"
#include "model/program_error.h"
#include "tests/antenna_test_support.h"

namespace lobemap::testing {
namespace {

const std::filesystem::path kFixtures = std::filesystem::path(LOBEMAP_FIXTURES) / "antenna";

// The state behind tests/fixtures/antenna/expected_result.ant.
void FillResult(ProgramState& state) {
  state.result_field.fill(50);          // 6.99 dB
  state.result_field[0] = 100;          // 10.00
  state.result_field[10] = 0;           // no figure: 10.00 again
  state.result_field[20] = 1;           // -10.00
  state.result_field[30] = 4.4668359f;  // -3.50
  state.result_field[40] = 10;          // 0.00
  state.result_field[50] = 1000;        // 20.00
  state.result_field[60] = 19.952623f;  // 3.00
  state.result_field[70] = -5;          // no figure: 3.00 again
  state.result_field[80] = 1e20f;       // 190.00
  state.result_field[85] = 1;           // between the tens: not written
  state.ant1.name = "Yagi 1";
  state.orientation1.azimuth = 45;
  state.orientation1.tilt_deg = 2.5f;
  state.ant2.name = "Dipole";
  state.azimuth2 = -90;
  state.settings.spacing_deg = 180;
  state.settings.phase1_deg = 0;
  state.settings.phase2_deg = 90;  // the delay line shows the phase of antenna 1
}

class AntennaSaveTest : public AntennaConsoleTest {
 protected:
  void Save(std::string_view keys) {
    display.type(keys);
    SaveResult(state, console);
    EXPECT_TRUE(display.keys.empty()) << "the dialog left keys unread";
  }
  // The error a save raises, or 0.
  int FailingSave(std::string_view keys) {
    display.type(keys);
    try {
      SaveResult(state, console);
    } catch (const ProgramError& e) {
      return e.number();
    }
    return 0;
  }
};

TEST_F(AntennaSaveTest, EmptyNameWritesResultFileByteForByte) {
  FillResult(state);
  Save("\nTwo bay array, 90 deg\n");

  EXPECT_EQ(ReadBytes("RESULT.ANT"), ReadBytes(kFixtures / "expected_result.ant"));
  EXPECT_EQ(NamesIn(dir()), std::set<std::string>{"RESULT.ANT"});  // no temporary file left
  // The blanking covers columns 2 to 21; the description ran one column further.
  EXPECT_EQ(Row(12), "");
  EXPECT_EQ(Row(13), std::string(21, ' ') + "g");
  EXPECT_FALSE(console.file().is_open());
}

TEST_F(AntennaSaveTest, DialogShowsItsPromptsAndTheSavingMessage) {
  display.type("PLOT\n");
  EXPECT_THROW(SaveResult(state, console), SessionEnd);
  EXPECT_EQ(Row(12), " Description:");
  EXPECT_EQ(console.cursor_row(), 13);
  EXPECT_EQ(console.cursor_col(), 2);

  // A save into a directory that does not exist fails while the message is up.
  console.ClearScreen();
  EXPECT_NE(FailingSave("NODIR/PLOT.ANT\nSome text\n"), 0);
  EXPECT_EQ(Row(12), " ** SAVING **" + std::string(8, ' ') + "T");  // "File:? NODIR/PLOT.ANT"
  EXPECT_EQ(Row(13), "");
}

struct NameCase {
  const char* typed;
  const char* created;  // the one file the directory then holds
};

TEST_F(AntennaSaveTest, NameIsCompletedButNotUpperCased) {
  const NameCase cases[] = {
      {"", "RESULT.ANT"},       {"   ", "RESULT.ANT"},  {"PLOT", "PLOT.ANT"}, {"plot", "plot.ANT"},
      {"  Plot  ", "Plot.ANT"}, {"out.txt", "out.txt"}, {"PLOT.", "PLOT."},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.typed);
    for (const std::string& n : NamesIn(dir())) std::filesystem::remove(dir() / n);
    Save(std::string(c.typed) + "\nx\n");
    EXPECT_EQ(NamesIn(dir()), std::set<std::string>{c.created});
  }
}

// A name that F4 could not load back (more than eight characters before the point or three
// after it) is refused with a beep before the description is asked for, and nothing is
// written: cut to 8.3, SITENORTH1 and SITENORTH2 would both replace SITENORT.ANT.
TEST_F(AntennaSaveTest, ANameThatWouldBeCutIsRefused) {
  WriteBytes("SITENORT.ANT", "earlier");
  const char* const names[] = {"SITENORTH1", "SITENORTH2", "longername", "longername.ants",
                               "PLOT.ANTS"};
  int beeps = 0;
  for (const char* name : names) {
    SCOPED_TRACE(name);
    Save(std::string(name) + "\n");
    EXPECT_EQ(display.beeps, ++beeps);
    // The prompt line is blanked over the dialog's twenty columns.
    EXPECT_EQ(Row(12).substr(0, 21).find_first_not_of(' '), std::string::npos);
    EXPECT_EQ(NamesIn(dir()), std::set<std::string>{"SITENORT.ANT"});
    EXPECT_EQ(ReadBytes("SITENORT.ANT"), "earlier");
  }
  // The longest names that are kept whole still save.
  Save("SITENORT.ANT\nx\n");
  Save("ABCDEFGH\nx\n");
  EXPECT_EQ(display.beeps, beeps);
  EXPECT_EQ(NamesIn(dir()), (std::set<std::string>{"SITENORT.ANT", "ABCDEFGH.ANT"}));
}

TEST_F(AntennaSaveTest, EarlierFileIsReplaced) {
  WriteBytes("result.ant", std::string(5000, 'x'));  // the same name in other letters
  FillResult(state);
  Save("\nTwo bay array, 90 deg\n");
  EXPECT_EQ(NamesIn(dir()), std::set<std::string>{"result.ant"});
  EXPECT_EQ(ReadBytes("result.ant"), ReadBytes(kFixtures / "expected_result.ant"));
}

TEST_F(AntennaSaveTest, ResultBeforeAnyPlotIsAllZeroDb) {
  Save("EMPTY\n\n");
  std::string expected = "\r\n";
  for (int i = 0; i < 37; ++i) expected += "   0.00\r\n";
  expected += "\r\n\r\n";
  expected += CrLf({"Antenna 1:10 dB OMNI", "Azimuth 1: 0 ", "Tilt deg : 0 ",
                    "Antenna 2:Dummy load", "Azimuth 2: 0 ", "Spacing  : 180 ", "Delay    : 0 "});
  EXPECT_EQ(ReadBytes("EMPTY.ANT"), expected);
}

TEST_F(AntennaSaveTest, SavedResultLoadsAgainAsAnAntenna) {
  FillResult(state);
  // The comma would end the name and push "90 deg" into the figures if it were not quoted.
  Save("longerna\nTwo bay array, 90 deg\n");
  state.ant1.vert_field.fill(3);

  display.type("LONGERNA\n0\n0\nlongerna.ant\n0\n");
  LoadAntennas(state, console);
  EXPECT_EQ(display.beeps, 0);

  EXPECT_EQ(state.ant1.name, "Two bay array, 90 deg");
  EXPECT_EQ(state.ant2.name, "Two bay array, 90 deg");
  const struct {
    std::size_t index;
    float db;
  } figures[] = {{0, 10}, {10, 10}, {20, -10}, {30, -3.5f}, {40, 0},     {50, 20},
                 {60, 3}, {70, 3},  {80, 190}, {90, 6.99f}, {350, 6.99f}};
  for (const auto& f : figures) {
    EXPECT_EQ(state.ant1.field[f.index], DbToField(f.db)) << f.index;
  }
  EXPECT_EQ(state.ant1.field[360], DbToField(10));   // antenna 1 keeps 0 degrees
  EXPECT_EQ(state.ant2.field[0], DbToField(6.99f));  // antenna 2 keeps 360 degrees
  EXPECT_EQ(state.ant1.vert_ref, 0.0f);
  for (float v : state.ant1.vert_field) ASSERT_EQ(v, 0.0f);
}

TEST_F(AntennaSaveTest, MissingDirectoryFailsAndLeavesNothing) {
  FillResult(state);
  WriteBytes("RESULT.ANT", "old");
  EXPECT_EQ(FailingSave("NODIR/RESULT.ANT\nx\n"), kPathNotFound);
  EXPECT_FALSE(console.file().is_open());
  EXPECT_EQ(NamesIn(dir()), std::set<std::string>{"RESULT.ANT"});
  EXPECT_EQ(ReadBytes("RESULT.ANT"), "old");
}

// A tiny file system, mounted where the test can (as root); skipped elsewhere.
class AntennaSaveFullDiskTest : public AntennaSaveTest {
 protected:
  void SetUp() override {
    AntennaSaveTest::SetUp();
    std::filesystem::create_directory("fs");
    if (::mount("tmpfs", "fs", "tmpfs", 0, "size=16k") != 0) {
      GTEST_SKIP() << "no tmpfs mount here (needs root)";
    }
    mounted_ = dir() / "fs";
    std::filesystem::current_path(mounted_);
  }
  void TearDown() override {
    if (!mounted_.empty()) {
      std::filesystem::current_path(dir());
      ::umount2(mounted_.c_str(), MNT_DETACH);
    }
    AntennaSaveTest::TearDown();
  }
  // Fills the file system to its last byte.
  static void FillUp() {
    std::FILE* f = std::fopen("FILLER", "wb");
    ASSERT_NE(f, nullptr);
    const std::string block(512, 'f');
    while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
    }
    std::fclose(f);
    while (true) {  // the last bytes, one by one
      f = std::fopen("FILLER", "ab");
      const bool more = std::fputc('f', f) != EOF && std::fflush(f) == 0;
      std::fclose(f);
      if (!more) break;
    }
  }

 private:
  std::filesystem::path mounted_;
};

TEST_F(AntennaSaveFullDiskTest, FullDiskFailsAndKeepsTheOldFile) {
  FillResult(state);
  Save("\nFirst\n");
  const std::string old = ReadBytes("RESULT.ANT");
  ASSERT_FALSE(old.empty());
  FillUp();

  state.result_field.fill(100);
  EXPECT_EQ(FailingSave("\nSecond, longer description\n"), kDiskFull);
  EXPECT_FALSE(console.file().is_open());
  EXPECT_EQ(ReadBytes("RESULT.ANT"), old);
  EXPECT_EQ(NamesIn("."), (std::set<std::string>{"FILLER", "RESULT.ANT"}));
}

// The whole program, as a user meets it: the failure ends the run on the error screen and
// leaves no file behind.
TEST_F(AntennaSaveTest, ProgramEndsWithThePathErrorAndLeavesNoFile) {
  const std::string command = std::string("'") + LOBEMAP_SCRIPT_BIN + "' -C '" + dir().string() +
                              "' --text '" + (dir() / "screen.txt").string() +
                              "' --keys '{F6}NODIR/OUT.ANT{ENTER}Text{ENTER}' >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(NamesIn(dir()), std::set<std::string>{"screen.txt"});
  EXPECT_EQ(ReadBytes(dir() / "screen.txt").substr(0, 18), "Error occured:  76");
}

}  // namespace
}  // namespace lobemap::testing
