// The command line of all four programs from the outside: --help and --version, the two
// forms of an option's value, wrong calls, and "-" for standard input and output.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/file_bytes.h"

namespace lobemap::testing {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "lobemap_cli_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    WriteBytes(dir_ / "omni10.msi", "NAME Omni 10 dBd\nGAIN 10\nHORIZONTAL 1\n0 0\n");
    fs::copy_file(fs::path(LOBEMAP_FIXTURES) / "msi" / "panel_t6.msi", dir_ / "panel.msi");
    ASSERT_EQ(RunIn(LOBEMAP_CONVERT_BIN, {"omni10.msi", "OMNI10.ANT"}).status, 0);
    ASSERT_EQ(RunIn(LOBEMAP_CONVERT_BIN, {"panel.msi", "PANEL.ANT"}).status, 0);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // Runs `bin` in the test's directory, standard input from the file `in` (or nothing), with
  // no display, so that the window program cannot open one.
  Outcome RunIn(const std::string& bin, std::vector<std::string> args, const std::string& in = "") {
    const fs::path out = dir_ / ".stdout";
    const fs::path err = dir_ / ".stderr";
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::unsetenv("DISPLAY");
      ::unsetenv("WAYLAND_DISPLAY");
      const std::string input = in.empty() ? "/dev/null" : in;
      if (::chdir(dir_.c_str()) != 0 || !std::freopen(input.c_str(), "r", stdin) ||
          !std::freopen(out.c_str(), "w", stdout) || !std::freopen(err.c_str(), "w", stderr)) {
        ::_exit(127);
      }
      std::vector<char*> argv{const_cast<char*>(bin.c_str())};
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(bin.c_str(), argv.data());
      ::_exit(127);
    }
    Outcome run;
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
      run.status = WEXITSTATUS(status);
    }
    run.out = ReadBytes(out);
    run.err = ReadBytes(err);
    return run;
  }
  std::string File(const std::string& name) { return ReadBytes(dir_ / name); }

  fs::path dir_;
};

struct Program {
  const char* name;
  const char* bin;
  const char* usage;  // how --help starts
};

const Program kPrograms[] = {
#ifdef LOBEMAP_WINDOW_BIN
    {"lobemap", LOBEMAP_WINDOW_BIN, "usage: lobemap [BW]\n"},
#endif
    {"lobemap-script", LOBEMAP_SCRIPT_BIN, "usage: lobemap-script [--keys TEXT]..."},
    {"lobemap-calc", LOBEMAP_CALC_BIN, "Usage: lobemap-calc ANT1 ANT2 "},
    {"lobemap-convert", LOBEMAP_CONVERT_BIN, "Usage: lobemap-convert IN OUT "},
};

TEST_F(CommandLine, EveryProgramAnswersHelpAndVersion) {
  for (const Program& p : kPrograms) {
    for (const char* help : {"--help", "-h"}) {
      const Outcome run = RunIn(p.bin, {help});
      EXPECT_EQ(run.status, 0) << p.name << " " << help << "\n" << run.err;
      EXPECT_EQ(run.out.rfind(p.usage, 0), 0u) << p.name << "\n" << run.out;
      EXPECT_NE(run.out.find("Exit status: 0 "), std::string::npos) << p.name;
      EXPECT_EQ(run.err, "") << p.name;
    }
    // The version is the project's, as CMake names it.
    const Outcome run = RunIn(p.bin, {"--version"});
    EXPECT_EQ(run.status, 0) << p.name;
    EXPECT_EQ(run.out, std::string(p.name) + " " + LOBEMAP_VERSION_TEXT + "\n");
  }
}

TEST_F(CommandLine, AWrongCallIsStatusTwoWithAMessage) {
  for (const Program& p : kPrograms) {
    const Outcome run = RunIn(p.bin, {"--no-such-option"});
    EXPECT_EQ(run.status, 2) << p.name;
    EXPECT_EQ(run.err.rfind(std::string(p.name) + ": unknown option --no-such-option\n", 0), 0u)
        << run.err;
    EXPECT_EQ(run.out, "") << p.name;
  }
}

// A value the parser cannot read into its option is told in the program's words, naming what
// the option takes, not the parser's ("Could not convert: --dbi = maybe").
TEST_F(CommandLine, AValueThatIsNotTheOptionsKindIsNamed) {
  struct Case {
    const char* bin;
    std::vector<std::string> args;
    const char* err;
  };
  const Case cases[] = {
      {LOBEMAP_CALC_BIN,
       {"A.ANT", "B.ANT", "--dbi=maybe"},
       "lobemap-calc: --dbi is a flag (true or false), not: maybe\n"},
      {LOBEMAP_CONVERT_BIN,
       {"a.msi", "B.ANT", "--force=yes please"},
       "lobemap-convert: --force is a flag (true or false), not: yes please\n"},
  };
  for (const Case& c : cases) {
    const Outcome run = RunIn(c.bin, c.args);
    EXPECT_EQ(run.status, 2) << c.err;
    EXPECT_EQ(run.err, c.err);
  }
}

TEST_F(CommandLine, ValuesFollowAnEqualsSignOrStandApart) {
  const Outcome apart = RunIn(LOBEMAP_CALC_BIN, {"PANEL.ANT", "OMNI10.ANT", "--az1", "30",
                                                 "--split", "2", "--phase", "0:90:45"});
  const Outcome joined = RunIn(
      LOBEMAP_CALC_BIN, {"PANEL.ANT", "OMNI10.ANT", "--az1=30", "--split=2", "--phase=0:90:45"});
  ASSERT_EQ(apart.status, 0) << apart.err;
  EXPECT_EQ(joined.status, 0) << joined.err;
  EXPECT_EQ(joined.out, apart.out);
  EXPECT_EQ(RunIn(LOBEMAP_SCRIPT_BIN, {"--keys={F7}", "--text=a.txt"}).status, 0);
  EXPECT_EQ(RunIn(LOBEMAP_SCRIPT_BIN, {"--keys", "{F7}", "--text", "b.txt"}).status, 0);
  EXPECT_EQ(File("a.txt"), File("b.txt"));
  EXPECT_NE(File("a.txt").find("F7-Split:3 dB"), std::string::npos);  // one F7: the 3 dB split
}

// An option takes one value each time it is given: a word after it is the program's own.
TEST_F(CommandLine, AWordAfterAnOptionIsTheProgramsWord) {
  WriteBytes(dir_ / "keys.txt", "{F2}");
  ASSERT_EQ(
      RunIn(LOBEMAP_SCRIPT_BIN, {"--keys-file", "keys.txt", "BW", "--screenshot", "a.png"}).status,
      0);
  ASSERT_EQ(RunIn(LOBEMAP_SCRIPT_BIN, {"BW", "--keys", "{F2}", "--screenshot", "b.png"}).status, 0);
  ASSERT_EQ(RunIn(LOBEMAP_SCRIPT_BIN, {"--keys", "{F2}", "BW", "--screenshot", "c.png"}).status, 0);
  ASSERT_EQ(RunIn(LOBEMAP_SCRIPT_BIN, {"--keys", "{F2}", "--screenshot", "green.png"}).status, 0);
  EXPECT_EQ(File("a.png"), File("b.png"));
  EXPECT_EQ(File("c.png"), File("b.png"));
  EXPECT_NE(File("b.png"), File("green.png"));  // BW: the grid in white
}

// Each file option given "-" writes to standard output the very bytes it writes to a file.
struct StreamCase {
  const char* bin;
  std::vector<std::string> to_file;  // writes the file "written"
  std::vector<std::string> to_output;
};

TEST_F(CommandLine, DashWritesTheFileToStandardOutput) {
  const std::vector<std::string> calc = {"PANEL.ANT", "OMNI10.ANT", "--az1", "30"};
  const auto with = [](std::vector<std::string> args, std::vector<std::string> more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  const std::vector<StreamCase> cases = {
      {LOBEMAP_CALC_BIN, with(calc, {"--svg", "written"}), with(calc, {"--svg", "-"})},
      {LOBEMAP_CALC_BIN, with(calc, {"--png", "written"}), with(calc, {"--png", "-"})},
      {LOBEMAP_CALC_BIN, with(calc, {"--out", "written"}), with(calc, {"--out", "-"})},
      {LOBEMAP_CALC_BIN, with(calc, {"--physical", "--out", "written"}),
       with(calc, {"--physical", "--out", "-"})},
      {LOBEMAP_CALC_BIN, with(calc, {"--csv", "written"}), with(calc, {"--csv", "-"})},
      {LOBEMAP_SCRIPT_BIN,
       {"--keys", "{F7}{F2}", "--screenshot", "written"},
       {"--keys", "{F7}{F2}", "--screenshot", "-"}},
      {LOBEMAP_SCRIPT_BIN,
       {"--keys", "{F7}{F5}", "--text", "written"},
       {"--keys", "{F7}{F5}", "--text", "-"}},
      {LOBEMAP_CONVERT_BIN,
       {"panel.msi", "written", "--to", "ant"},
       {"panel.msi", "-", "--to", "ant"}},
      {LOBEMAP_CONVERT_BIN, {"PANEL.ANT", "written", "--to=pln"}, {"PANEL.ANT", "-", "--to=pln"}},
  };
  for (const StreamCase& c : cases) {
    const std::string& option = c.to_file[c.to_file.size() - 2];
    const Outcome file_run = RunIn(c.bin, c.to_file);
    const Outcome output_run = RunIn(c.bin, c.to_output);
    ASSERT_EQ(file_run.status, 0) << option << "\n" << file_run.err;
    EXPECT_EQ(output_run.status, 0) << option << "\n" << output_run.err;
    EXPECT_FALSE(File("written").empty()) << option;
    // Standard output holds the file alone: no report, no closing screen.
    EXPECT_EQ(output_run.out, File("written")) << option;
  }
}

TEST_F(CommandLine, DashReadsStandardInput) {
  // lobemap-script: keys from standard input, as from a file.
  WriteBytes(dir_ / "keys.txt", "{F7}{F7}{F2}");
  ASSERT_EQ(RunIn(LOBEMAP_SCRIPT_BIN, {"--keys-file", "-", "--text", "a.txt"}, "keys.txt").status,
            0);
  ASSERT_EQ(RunIn(LOBEMAP_SCRIPT_BIN, {"--keys-file", "keys.txt", "--text", "b.txt"}).status, 0);
  EXPECT_EQ(File("a.txt"), File("b.txt"));
  // lobemap-convert: a pattern or an antenna file from standard input, --from naming it.
  // The converted file names where its figures came from; all else is as from the file.
  const auto same_but_source = [](std::string from_input, const std::string& from_file,
                                  const std::string& comment, const std::string& source) {
    const std::size_t at = from_input.find(comment + "standard input");
    EXPECT_NE(at, std::string::npos) << from_input;
    if (at != std::string::npos) from_input.replace(at + comment.size(), 14, source);
    EXPECT_EQ(from_input, from_file);
  };
  ASSERT_EQ(RunIn(LOBEMAP_CONVERT_BIN, {"-", "FROM_IN.ANT", "--from", "msi"}, "panel.msi").status,
            0);
  same_but_source(File("FROM_IN.ANT"), File("PANEL.ANT"), "Converted from ", "panel.msi");
  ASSERT_EQ(RunIn(LOBEMAP_CONVERT_BIN, {"-", "a.msi", "--from=ant"}, "PANEL.ANT").status, 0);
  ASSERT_EQ(RunIn(LOBEMAP_CONVERT_BIN, {"PANEL.ANT", "b.msi"}).status, 0);
  same_but_source(File("a.msi"), File("b.msi"), "COMMENT Converted from ", "PANEL.ANT");
  // A malformed file from standard input is named so in the message.
  WriteBytes(dir_ / "short.ant", "Short\n1\n");
  const Outcome bad = RunIn(LOBEMAP_CONVERT_BIN, {"-", "c.msi", "--from", "ant"}, "short.ant");
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.err,
            "lobemap-convert: standard input:2: the file ends after 1 of the 37 horizontal "
            "figures\n");
}

TEST_F(CommandLine, StandardStreamsThatCannotBeTold) {
  struct Case {
    const char* bin;
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {LOBEMAP_CONVERT_BIN, {"-", "OUT.ANT"}, "--from names the format of standard input"},
      {LOBEMAP_CONVERT_BIN, {"PANEL.ANT", "-"}, "--to names the format of standard output"},
      {LOBEMAP_CONVERT_BIN, {"-", "OUT.ANT", "--from", "txt"}, "--from is msi, pln or ant"},
      {LOBEMAP_CALC_BIN,
       {"PANEL.ANT", "OMNI10.ANT", "--svg", "-", "--csv", "-"},
       "only one of --out, --csv, --svg and --png can go to standard output"},
      {LOBEMAP_SCRIPT_BIN,
       {"--screenshot", "-", "--text", "-"},
       "--screenshot and --text cannot both go to standard output"},
  };
  for (const Case& c : cases) {
    const Outcome run = RunIn(c.bin, c.args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
  EXPECT_FALSE(fs::exists(dir_ / "OUT.ANT"));
}

}  // namespace
}  // namespace lobemap::testing
