// lobemap-script from the outside: options, key scripts, screen files, exit status.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Row 30 of the first screen: the legend leaves columns 57 to 61 for the power-split label.
constexpr const char* kLegendStart = "F1-Data F2-Plot F3-CLS F4-Ants F5-Quit F6-Save F7-Split:";

// Binary mode keeps the bytes as they are, which the PNG comparisons need. A file that cannot be
// opened reads as an empty string, so a missing file shows up in the caller's check and not here.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Line ends are dropped, and one at the very end adds no extra entry: "a\n\n" gives "a" and "".
// Row n of a screen file is therefore element n - 1.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct RunResult {
  // Stays -1 when the program could not be started by fork or was ended by a signal, so it never
  // equals an expected exit status.
  int status = -1;
  std::string out;
  std::string err;
};

// Each test gets a start directory of its own; the program's output is captured elsewhere so
// that the start directory holds only what the run writes.
class ScriptRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "lobemap_script_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    start_ = root_ / "start";
    fs::create_directories(start_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  // Runs the program to its end in a child process whose current directory is start_, then reads
  // back what it printed. The two capture files are overwritten by each call, so their text is
  // kept in the result. The paths of the captures and of the program must be absolute, because the
  // child uses them after chdir.
  RunResult Run(const std::vector<std::string>& args) {
    const fs::path out = root_ / "stdout";
    const fs::path err = root_ / "stderr";
    const pid_t pid = ::fork();
    if (pid == 0) {
      // The child leaves through _exit whenever a step fails; returning or calling exit would run
      // the rest of the test program a second time or flush its copied buffers.
      if (::chdir(start_.c_str()) != 0) ::_exit(127);
      if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen(err.c_str(), "w", stderr)) {
        ::_exit(127);
      }
      std::vector<std::string> all{LOBEMAP_SCRIPT_BIN};
      all.insert(all.end(), args.begin(), args.end());
      std::vector<char*> argv;
      // These pointers refer to the strings inside all, so the list has to be complete first: a
      // later insert could move the strings. The null pointer added afterwards ends the list for
      // execv.
      for (std::string& a : all) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(LOBEMAP_SCRIPT_BIN, argv.data());
      ::_exit(127);
    }
    RunResult result;
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
      result.status = WEXITSTATUS(status);
    }
    result.out = ReadFile(out);
    result.err = ReadFile(err);
    return result;
  }

  // Row 30 of the text saved by --text after typing `keys`.
  std::string LegendAfter(const std::string& keys) {
    const RunResult r = Run({"--keys", keys, "--text", "screen.txt"});
    // EXPECT and not ASSERT, because the fatal form returns without a value and does not compile
    // in a function that returns a string.
    EXPECT_EQ(r.status, 0) << keys << "\n" << r.err;
    const std::vector<std::string> rows = Lines(ReadFile(start_ / "screen.txt"));
    // Row 30 is element 29. A shorter file gives a text that matches no legend, so the caller's
    // comparison fails with a readable message instead of reading past the end.
    return rows.size() >= 30 ? rows[29] : "(no row 30)";
  }

  fs::path root_;
  fs::path start_;
};

struct UsageCase {
  std::vector<std::string> args;
  const char* message_part;
};

// A usage error has three signs: status 2, a message on standard error naming the faulty argument
// or key, and nothing on standard output. Faults inside a key script or a missing key file count
// as usage errors as well.
TEST_F(ScriptRun, BadCommandLinesAreUsageErrors) {
  const std::vector<UsageCase> cases = {
      {{"--bogus"}, "--bogus"},
      {{"-x"}, "-x"},
      {{"--keys"}, "--keys"},
      {{"--screenshot"}, "--screenshot"},
      {{"--text="}, "--text"},
      {{"--keys", "{F11}"}, "{F11}"},
      {{"--keys", "{f2}{Nope}"}, "{Nope}"},
      {{"--keys", "{F2"}, "{F2"},
      {{"--keys-file", "missing.txt"}, "missing.txt"},
      {{"-C", "no-such-directory"}, "no-such-directory"},
  };
  for (const UsageCase& c : cases) {
    const RunResult r = Run(c.args);
    EXPECT_EQ(r.status, 2) << c.args[0] << "\n" << r.err;
    EXPECT_NE(r.err.find(c.message_part), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << c.args[0];
  }
}

// The closing screen that cannot reach standard output (a full device) fails the run.
TEST_F(ScriptRun, AFullStandardOutputFails) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const std::string err = (root_ / "err.txt").string();
  // The shell is needed here for the redirections, as Run always captures into ordinary files.
  // {F5} quits the program, which leaves a text screen to print; a run that ends in the graphics
  // mode prints nothing and would have no write to fail. The result is a wait status, to be
  // unpacked before it is compared.
  const int status =
      std::system((std::string(LOBEMAP_SCRIPT_BIN) + " --keys {F5} > /dev/full 2> " + err).c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_NE(ReadFile(err).find("lobemap-script: standard output: cannot be written"),
            std::string::npos)
      << ReadFile(err);
}

// A screen font that cannot be used ends the run with a message naming the file and its fault.
TEST_F(ScriptRun, AFontThatCannotBeLoadedIsNamedWithItsFault) {
  WriteFile(start_ / "junk.psf", std::string(100, 'x'));
  const struct {
    std::string path;
    const char* why;
  } cases[] = {
      {(root_ / "none.psf").string(), "cannot be opened for reading"},
      {root_.string(), "is a directory, not a regular file"},
      {(start_ / "junk.psf").string(), "not a PSF console font"},
  };
  const char* before = std::getenv("LOBEMAP_FONT");
  // The value is copied before the loop because setenv may invalidate the pointer from getenv.
  // After that, before only tells whether the variable was set at all.
  const std::string saved = before != nullptr ? before : "";
  for (const auto& c : cases) {
    ::setenv("LOBEMAP_FONT", c.path.c_str(), 1);
    // The child inherits the variable from this process. It is put back right after the run,
    // before the checks, so neither the next case nor a later test sees the changed font.
    const RunResult r = Run({"--keys", "{F5}"});
    if (before != nullptr) {
      ::setenv("LOBEMAP_FONT", saved.c_str(), 1);
    } else {
      ::unsetenv("LOBEMAP_FONT");
    }
    EXPECT_EQ(r.status, 1) << c.path;
    EXPECT_EQ(r.err, "lobemap-script: font " + c.path + ": " + c.why +
                         "\n(set LOBEMAP_FONT to an 8 x 16 PSF font)\n");
  }
}

TEST_F(ScriptRun, HelpPrintsTheUsage) {
  const RunResult r = Run({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("usage: lobemap-script"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("{SHOT FILE.png}"), std::string::npos) << r.out;
}

struct LegendCase {
  const char* keys;
  const char* label;  // what follows "F7-Split:" on row 30
};

// Each {F7} steps through 0, 3, 4.7 and 6 dB and back to 0. The label starts in column 57 and F8
// in column 62. Stepping from "3 dB" to 4.7 writes only columns 57 to 59, so the old B in column
// 60 gives "4.7B". After {F3} the whole "4.7 dB" fills columns 57 to 62 and covers the F of F8.
TEST_F(ScriptRun, PowerSplitLabelOnTheLegendRow) {
  const std::vector<LegendCase> cases = {
      {"", "0 dB F8-Ver F9-Graph"},
      {"{F7}", "3 dB F8-Ver F9-Graph"},
      {"{F7}{F7}", "4.7B F8-Ver F9-Graph"},  // the B of "3 dB" stays in column 60
      {"{F7}{F7}{F7}", "6 dB F8-Ver F9-Graph"},
      {"7777", "0 dB F8-Ver F9-Graph"},  // the digit keys run the same command
      {"{F7}{F10}x{UP}{ESC}{ENTER}", "3 dB F8-Ver F9-Graph"},  // keys outside the table
      {"{F7}{F7}{F3}", "4.7 dB8-Ver F9-Graph"},  // the redrawn frame writes the long label
  };
  // Each case is a new process starting from the first screen, so the number of {F7} presses
  // counts from 0 dB every time.
  for (const LegendCase& c : cases) {
    EXPECT_EQ(LegendAfter(c.keys), std::string(kLegendStart) + c.label) << "keys " << c.keys;
  }
}

TEST_F(ScriptRun, MarkersSaveTheScreenBetweenKeys) {
  const RunResult r = Run({"--keys", "{F7}{TEXT one.txt}{F7}{text two.txt}{SHOT two.png}", "--text",
                           "end.txt", "--screenshot", "end.png"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The marker stands between two {F7} keys, so it must show the first step and not the second.
  // at() throws when the file is short or missing, which fails the test.
  EXPECT_EQ(Lines(ReadFile(start_ / "one.txt")).at(29),
            std::string(kLegendStart) + "3 dB F8-Ver F9-Graph");
  EXPECT_EQ(Lines(ReadFile(start_ / "two.txt")).at(29),
            std::string(kLegendStart) + "4.7B F8-Ver F9-Graph");
  // No key follows the last two markers, so the screen cannot change between them and the end of
  // the run.
  EXPECT_EQ(ReadFile(start_ / "two.txt"), ReadFile(start_ / "end.txt"));
  // A marker at the end saves what --screenshot saves: the very same bytes.
  EXPECT_EQ(ReadFile(start_ / "two.png"), ReadFile(start_ / "end.png"));
  EXPECT_EQ(r.out, "");  // the run ended in the graphics mode: nothing for the terminal
}

TEST_F(ScriptRun, KeysFromOptionsComeBeforeKeysFromFiles) {
  // The option's {F7} is typed first although the file is named first on the command line. So
  // mid.txt shows one step, 3 dB, and the two presses from the file bring the end to 6 dB. The CR
  // LF between them is an Enter, which leaves the label alone.
  WriteFile(start_ / "keys.txt", "{TEXT mid.txt}{F7}\r\n{F7}");
  const RunResult r = Run({"--keys-file", "keys.txt", "--keys", "{F7}", "--text", "end.txt"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Lines(ReadFile(start_ / "mid.txt")).at(29),
            std::string(kLegendStart) + "3 dB F8-Ver F9-Graph");
  EXPECT_EQ(Lines(ReadFile(start_ / "end.txt")).at(29),
            std::string(kLegendStart) + "6 dB F8-Ver F9-Graph");
}

TEST_F(ScriptRun, QuittingLeavesTheTitleOnTheTerminal) {
  // The digit 5 quits like {F5} in either case, and keys after the quitting one have no effect on
  // the result.
  for (const char* keys : {"{F5}", "{f5}", "5", "{F7}5{F7}"}) {
    const RunResult r = Run({"--keys", keys, "--text", "closing.txt"});
    EXPECT_EQ(r.status, 0) << keys << "\n" << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_GE(lines.size(), 2u) << keys << ": " << r.out;
    // rfind with position 0 can match only at the start, so a result of 0 means that the line
    // begins with this text.
    EXPECT_EQ(lines[0].rfind("LOBEMAP 1.3 ", 0), 0u) << lines[0];
    EXPECT_FALSE(lines.back().empty()) << "trailing empty lines on the terminal";
    // The saved text is the whole 25-row text screen, the terminal's the part written.
    const std::string saved = ReadFile(start_ / "closing.txt");
    EXPECT_EQ(Lines(saved).size(), 25u);
    // The terminal's text must be an exact beginning of the saved screen: both show the same rows,
    // and the terminal merely stops earlier.
    EXPECT_EQ(saved.rfind(r.out, 0), 0u);
  }
}

TEST_F(ScriptRun, AProgramErrorEndsWithStatusOneAndTheErrorScreen) {
  // Saving into a directory that does not exist is a file error.
  const RunResult r = Run({"--keys", "{F6}no-such-dir/out\nfirst try\n{F7}"});
  EXPECT_EQ(r.status, 1) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_GE(lines.size(), 2u) << r.out;
  EXPECT_EQ(lines[0].rfind("Error occured: ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("LOBEMAP 1.3 ", 0), 0u) << lines[1];
}

TEST_F(ScriptRun, RunsInTheGivenDirectoryWithPathsFromTheStartDirectory) {
  fs::create_directories(start_ / "site");
  // The Enter straight after {F6} gives no file name, and the result is then expected under
  // RESULT.ANT.
  WriteFile(start_ / "keys.txt", "{F6}\nsaved here\n{TEXT marker.txt}");
  // The -C directory applies to files the program itself writes. The key file, the option outputs
  // and the marker's file are all looked up from the directory the run was started in, which is
  // why keys.txt is not in site.
  const RunResult r = Run(
      {"-C", "site", "--keys-file", "keys.txt", "--text", "end.txt", "--screenshot", "end.png"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::exists(start_ / "site" / "RESULT.ANT"));  // the program's own file
  EXPECT_FALSE(fs::exists(start_ / "RESULT.ANT"));
  for (const char* name : {"end.txt", "end.png", "marker.txt"}) {
    EXPECT_TRUE(fs::exists(start_ / name)) << name;
    EXPECT_FALSE(fs::exists(start_ / "site" / name)) << name;
  }
}

TEST_F(ScriptRun, TheSameKeysGiveTheSamePngBytes) {
  const RunResult a = Run({"--keys", "{F7}{F2}", "--screenshot", "a.png"});
  const RunResult b = Run({"--keys", "{F7}{F2}", "--screenshot", "b.png"});
  const RunResult blank = Run({"--screenshot", "first.png"});
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(b.status, 0) << b.err;
  const std::string png = ReadFile(start_ / "a.png");
  // Guards the substr below, which throws when its start lies beyond the end. The letters PNG are
  // bytes 2 to 4 of the PNG signature.
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  EXPECT_EQ(png, ReadFile(start_ / "b.png"));
  EXPECT_NE(png, ReadFile(start_ / "first.png"));  // the plot is in the picture
}

struct WordCase {
  std::vector<std::string> words;
  bool white_grid;
};

TEST_F(ScriptRun, TheWordBwSelectsTheWhiteGrid) {
  ASSERT_EQ(Run({"--screenshot", "plain.png"}).status, 0);
  ASSERT_EQ(Run({"--screenshot", "bw.png", "BW"}).status, 0);
  const std::string plain = ReadFile(start_ / "plain.png");
  const std::string bw = ReadFile(start_ / "bw.png");
  // If the two pictures were equal, the comparisons in the loop could not tell the grids apart.
  ASSERT_NE(plain, bw);
  const std::vector<WordCase> cases = {
      {{"bw"}, true},       {{"Bw"}, true},   {{"  BW"}, true}, {{"--", "bw"}, true},
      {{"BW", "x"}, false}, {{"BW "}, false}, {{"/BW"}, false}, {{"B", "W"}, false},
  };
  // The words must amount to BW alone, in any letter case. Leading blanks are allowed, but a
  // trailing blank, a slash or a second word keeps the plain grid. The "--" only ends the options
  // and is not counted as a word.
  for (const WordCase& c : cases) {
    std::vector<std::string> args{"--screenshot", "word.png"};
    args.insert(args.end(), c.words.begin(), c.words.end());
    const RunResult r = Run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFile(start_ / "word.png"), c.white_grid ? bw : plain)
        << "words \"" << c.words.back() << "\"";
  }
}

TEST_F(ScriptRun, EachBeepIsALineOnStandardError) {
  // A missing antenna file is refused with a beep; the directory is empty.
  fs::create_directories(start_ / "empty");
  const RunResult r = Run({"-C", "empty", "--keys", "{F4}NOPE\n0\n0\n"});
  EXPECT_EQ(r.status, 0) << r.err;
  // Comparing the whole stream shows that there was exactly one beep and no other message; the
  // status of 0 shows that a beep does not fail the run.
  EXPECT_EQ(r.err, "BEEP\n");
  const RunResult quiet = Run({"--keys", "{F7}{F3}"});
  EXPECT_EQ(quiet.err, "");
}

TEST_F(ScriptRun, AScreenFileThatCannotBeWrittenFailsTheRun) {
  const RunResult r = Run({"--keys", "{F7}", "--screenshot", "no-such-dir/x.png"});
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find("no-such-dir/x.png"), std::string::npos) << r.err;
  // A marker fails the run just as the option does, with status 3 and the path in the message,
  // even though another key follows it.
  const RunResult marker = Run({"--keys", "{TEXT no-such-dir/x.txt}{F7}"});
  EXPECT_EQ(marker.status, 3);
  EXPECT_NE(marker.err.find("no-such-dir/x.txt"), std::string::npos) << marker.err;
}

}  // namespace
