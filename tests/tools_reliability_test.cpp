// Every input answered and every output checked: standard output that takes nothing more, the
// staging of "-" outputs, values a site must not take, a site file that would overflow the
// reader's stack, threads the system will not give, and an output that is the input.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "antenna_test_support.h"
#include "engine/ordered_work.h"
#include "engine/site_ranges.h"
#include "engine/tool_error.h"
#include "files/unfinished_files.h"
#include "support/calc_tool.h"
#include "support/file_bytes.h"
#include "tools/array_command.h"
#include "tools/convert_command.h"

namespace lobemap::tools {

using namespace lobemap::engine;
namespace {

namespace fs = std::filesystem;
using lobemap::testing::InTempDir;
using lobemap::testing::ReadBytes;
using lobemap::testing::RunCalcTool;
using lobemap::testing::WriteBytes;
using lobemap::testing::WritePanelAntenna;

struct Outcome {
  int status = -1;  // the exit status, or -1 when a signal ended the process
  int signal = 0;
  std::string err;
};

// Where a child's standard output goes.
struct Output {
  std::string path;     // a file or device, or
  bool closed = false;  // a pipe whose reader has gone
};

// Runs `bin` in the current folder with `env` ("NAME=VALUE") added, standard error to a file,
// standard input from the file `input` (or the test's own).
Outcome RunProgram(const std::string& bin, std::vector<std::string> args, const Output& output,
                   const std::vector<std::string>& env = {}, const std::string& input = "") {
  int pipe_ends[2] = {-1, -1};
  if (output.closed && ::pipe(pipe_ends) != 0) return {};
  const std::string err = (fs::current_path() / ".stderr").string();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
    // The child starts as a shell would start it: SIGPIPE at its default.
    std::signal(SIGPIPE, SIG_DFL);
    if (output.closed) {
      ::close(pipe_ends[0]);
      ::dup2(pipe_ends[1], STDOUT_FILENO);
    } else if (!std::freopen(output.path.c_str(), "w", stdout)) {
      ::_exit(127);
    }
    if (!std::freopen(err.c_str(), "w", stderr)) ::_exit(127);
    if (!input.empty() && !std::freopen(input.c_str(), "r", stdin)) ::_exit(127);
    std::vector<char*> argv{const_cast<char*>(bin.c_str())};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(bin.c_str(), argv.data());
    ::_exit(127);
  }
  if (output.closed) {
    ::close(pipe_ends[0]);
    ::close(pipe_ends[1]);
  }
  Outcome run;
  int status = 0;
  if (pid > 0 && ::waitpid(pid, &status, 0) == pid) {
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  }
  run.err = ReadBytes(err);
  return run;
}

class Reliability : public InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    WritePanelAntenna(dir() / "PANEL.ANT");
    std::string omni = "Omni 10\r\n";
    for (int n = 0; n <= 36; ++n) omni += "  10.00\r\n";
    WriteBytes("OMNI10.ANT", omni);
    WriteBytes("omni10.msi", "NAME Omni 10 dBd\nGAIN 10\nHORIZONTAL 1\n0 0\n");
  }
};

// --- Standard output ------------------------------------------------------------------------

// A reader that has closed the pipe ends a long sweep at once with status 1 and a message (it
// was SIGPIPE, status 141, with no word; with the signal ignored the sweep ran to its end).
TEST_F(Reliability, AClosedPipeEndsATool) {
  const Outcome sweep = RunProgram(
      LOBEMAP_CALC_BIN,
      {"PANEL.ANT", "OMNI10.ANT", "--phase", "0:359:1", "--spacing", "0:27777:1", "--csv", "-"},
      {"", true});
  EXPECT_EQ(sweep.signal, 0);
  EXPECT_EQ(sweep.status, 1);
  EXPECT_EQ(sweep.err,
            "lobemap-calc: standard output: cannot be written: its reader has closed the pipe\n");
  const Outcome png =
      RunProgram(LOBEMAP_CALC_BIN, {"PANEL.ANT", "OMNI10.ANT", "--png", "-"}, {"", true});
  EXPECT_EQ(png.signal, 0);
  EXPECT_EQ(png.status, 1) << png.err;
  const Outcome convert =
      RunProgram(LOBEMAP_CONVERT_BIN, {"omni10.msi", "-", "--to", "ant"}, {"", true});
  EXPECT_EQ(convert.signal, 0);
  EXPECT_EQ(convert.status, 1) << convert.err;
}

// --help and --version that do not reach standard output are a failure of every program.
TEST_F(Reliability, HelpAndVersionIntoAFullDeviceFail) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const std::vector<std::pair<std::string, std::string>> programs = {
#ifdef LOBEMAP_WINDOW_BIN
      {"lobemap", LOBEMAP_WINDOW_BIN},
#endif
      {"lobemap-script", LOBEMAP_SCRIPT_BIN},
      {"lobemap-calc", LOBEMAP_CALC_BIN},
      {"lobemap-convert", LOBEMAP_CONVERT_BIN},
  };
  for (const auto& [name, bin] : programs) {
    for (const char* option : {"--help", "--version"}) {
      const Outcome run = RunProgram(bin, {option}, {"/dev/full"});
      EXPECT_EQ(run.status, 1) << name << " " << option;
      EXPECT_EQ(run.err, name + ": standard output: cannot be written: the disk is full\n")
          << name << " " << option;
    }
  }
}

// "-" outputs go to standard output from memory: nothing is staged in the temporary folder,
// even when the reader has gone (a PNG of 17 KB was left there every time).
TEST_F(Reliability, StandardOutputLeavesNoStagingFile) {
  fs::create_directory("tmp");
  const std::string tmpdir = "TMPDIR=" + (dir() / "tmp").string();
  for (const bool closed : {false, true}) {
    const Output output{closed ? "" : (dir() / "out").string(), closed};
    EXPECT_EQ(
        RunProgram(LOBEMAP_CALC_BIN, {"PANEL.ANT", "OMNI10.ANT", "--png", "-"}, output, {tmpdir})
            .signal,
        0);
    for (const char* option : {"--screenshot", "--text"}) {
      EXPECT_EQ(
          RunProgram(LOBEMAP_SCRIPT_BIN, {"--keys", "{F2}", option, "-"}, output, {tmpdir}).signal,
          0);
    }
    EXPECT_EQ(RunProgram(LOBEMAP_CONVERT_BIN, {"omni10.msi", "-", "--to", "ant"}, output, {tmpdir})
                  .signal,
              0);
    EXPECT_TRUE(fs::is_empty("tmp")) << (closed ? "closed pipe" : "file");
  }
  EXPECT_EQ(ReadBytes("out").substr(0, 7), "Omni 10");
  // Nor does it need the temporary folder: an antenna file from a pattern went through a
  // staging file synced to the disk twice, most of the conversion's time.
  const std::string missing = "TMPDIR=" + (dir() / "none").string();
  const Outcome convert = RunProgram(LOBEMAP_CONVERT_BIN, {"omni10.msi", "-", "--to", "ant"},
                                     {(dir() / "out").string()}, {missing});
  EXPECT_EQ(convert.status, 0) << convert.err;
  EXPECT_EQ(ReadBytes("out").substr(0, 7), "Omni 10");
}

// A staging file that a process killed outright left behind (here: one of a process that is
// gone) is removed by the next one made in the folder; a TMPDIR that is not a folder is said so.
// An antenna file read from standard input is staged (the program's reader takes a path).
TEST_F(Reliability, StagingFilesAreClearedAndAMissingTmpdirIsNamed) {
  const std::vector<std::string> staged = {"-", "-", "--from", "ant", "--to", "msi"};
  fs::create_directory("tmp");
  // PID 2^22 + 1 is above the kernel's largest (pid_max is at most 2^22). A look-alike of a
  // file of that process without the mark is someone else's and stays (the sweep removed any
  // file of this name pattern whose process was gone).
  const std::string left = MarkedUnfinishedName(".standard-stream.lobemap-4194305-XXXXXX", "Ab3");
  ASSERT_TRUE(CarriesUnfinishedMark(left));
  std::string look_alike = ".notes.txt.lobemap-4194305-abcdef";
  if (CarriesUnfinishedMark(look_alike)) look_alike.back() = 'g';
  WriteBytes("tmp/" + left, "left over");
  WriteBytes("tmp/" + look_alike, "a user's own file");
  const std::string tmpdir = "TMPDIR=" + (dir() / "tmp").string();
  const Outcome run =
      RunProgram(LOBEMAP_CONVERT_BIN, staged, {(dir() / "out").string()}, {tmpdir}, "OMNI10.ANT");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(fs::exists("tmp/" + left));
  EXPECT_EQ(ReadBytes("tmp/" + look_alike), "a user's own file");
  fs::remove("tmp/" + look_alike);
  // A save in a folder sweeps alike.
  WriteBytes(left, "left over");
  WriteBytes(look_alike, "a user's own file");
  EXPECT_EQ(RunProgram(LOBEMAP_CONVERT_BIN, {"omni10.msi", "OMNI.ANT"}, {(dir() / "out").string()})
                .status,
            0);
  EXPECT_FALSE(fs::exists(left));
  EXPECT_TRUE(fs::exists(look_alike));

  const std::string missing = (dir() / "none").string();
  const Outcome none = RunProgram(LOBEMAP_CONVERT_BIN, staged, {(dir() / "out").string()},
                                  {"TMPDIR=" + missing}, "OMNI10.ANT");
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "lobemap-convert: cannot make a temporary file: TMPDIR names " + missing +
                          ", which does not exist\n");
}

// --- Site values ------------------------------------------------------------------------------

struct SiteCase {
  std::string antenna_lines;  // added to the one antenna's table
  std::vector<std::string> args;
  std::string message;  // the line on standard error
};

void PrintTo(const SiteCase& c, std::ostream* os) {
  *os << c.antenna_lines;
  for (const std::string& a : c.args) *os << " " << a;
}

// Values that gave "inf", "-nan" or "-inf" levels with status 0, or aborted, are refused with
// the file, the line and the key (or the option), and the range.
TEST_F(Reliability, SiteValuesOutsideTheirRangesAreRefused) {
  const std::string iso =
      std::string("pattern = \"") + LOBEMAP_FIXTURES + "/array/isotropic.msi\"\n";
  const SiteCase cases[] = {
      // A control character in a key is shown, not passed on (a NUL cut the message short).
      {"",
       {"--set", std::string("a\0b\x01=1", 6)},
       "--set a\\x00b\\x01=1: a\\x00b\\x01: unknown key"},
      {"",
       {"--elevation", "nan"},
       "--elevation: must be a number from -90 to 90 degrees (not nan)"},
      {"", {"--bearing", "inf"}, "--bearing: must be a number from -360 to 360 degrees (not inf)"},
      {"",
       {"--set", "frequency=1e308"},
       "--set frequency=1e308: frequency: must be above 0 MHz and at most 300000 MHz (not "
       "1e+308)"},
      {"power = 1e308\n",
       {},
       "s.toml:4: antenna.1.power: must be above 0 and at most 1e+09 (not 1e+308)"},
      {"bearing = 1e300\n",
       {},
       "s.toml:4: antenna.1.bearing: must be from -360 to 360 degrees (not 1e+300)"},
      {"position = [0, 1e200, 0]\n",
       {},
       "s.toml:4: antenna.1.position: each of east, north and up must be from -100000 to 100000 "
       "metres (not 1e+200)"},
      {"",
       {"--set", "antenna.99999999999999999999999.phase=1"},
       "--set antenna.99999999999999999999999.phase=1: antenna needs a number from 1 to 2 and a "
       "key"},
      {"",
       {"--set", "name=\"A\\r\\nGAIN 99\""},
       "--set name=\"A\\r\\nGAIN 99\": name: holds the control character 0x0D, which the report "
       "and the --msi file cannot show"},
      {"",
       {"--set", std::string(40, 'a') + std::string(20, '.') + "=1"},
       "--set " + std::string(40, 'a') + std::string(20, '.') +
           "=1: a key of more than 16 dotted parts"},
  };
  for (const SiteCase& c : cases) {
    WriteBytes("s.toml", "frequency = 100\n[[antenna]]\n" + iso + c.antenna_lines);
    std::vector<std::string> args = {"s.toml"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunArray(args, out, err), kExitBadInput) << ::testing::PrintToString(c);
    const std::string first_line = err.str().substr(0, err.str().find('\n'));
    EXPECT_EQ(first_line.substr(0, c.message.size() + 15), "lobemap-array: " + c.message);
    EXPECT_EQ(out.str(), "");
  }
  // Every range is a real interval.
  for (const SiteRange& r : SiteRanges()) EXPECT_LT(r.low, r.high) << r.key;
}

// A key of 40,000 dotted parts or such a table header (80 KB) overflowed the TOML reader's
// stack in lobemap-array, lobemap-calc --array and Python; it is refused before it is read. A
// site file with many numbers (a decimal point is not a key's dot) and strings is read.
TEST_F(Reliability, DeeplyNestedSiteKeysAreRefusedBeforeReading) {
  std::string many_parts;
  for (int n = 0; n < 40000; ++n) many_parts += "a.";
  const std::string iso =
      std::string("pattern = \"") + LOBEMAP_FIXTURES + "/array/isotropic.msi\"\n";
  const std::string head = "frequency = 100\n[[antenna]]\n" + iso;
  const std::string refused =
      "keys of more than 16 dotted parts or values nested more than 64 "
      "deep are not a site";
  const std::pair<std::string, std::string> cases[] = {
      {head + many_parts + "a = 1\n", "s.toml:4: " + refused},
      {"# a site\n[" + many_parts + "a]\n" + head, "s.toml:2: " + refused},
      {head + "phase = " + std::string(100, '[') + "1" + std::string(100, ']') + "\n",
       "s.toml:4: " + refused},
  };
  for (const auto& [text, message] : cases) {
    WriteBytes("s.toml", text);
    for (const bool find : {false, true}) {
      std::ostringstream out;
      std::ostringstream err;
      const int status = find ? RunCalc({"--array", "s.toml", "--find", "--null", "90"}, out, err)
                              : RunArray({"s.toml"}, out, err);
      EXPECT_EQ(status, kExitBadInput);
      const std::string tool = find ? "lobemap-calc: " : "lobemap-array: ";
      EXPECT_EQ(err.str().substr(0, err.str().find('\n')), tool + message);
    }
  }
  WriteBytes("s.toml", "name = \"a.b.c.d.e.f.g.h.i.j.k.l.m.n.o.p.q.r.s.t\" # x.x.x.x.x.x.x.x.x\n" +
                           head + "position = [0.25, 1.5, 2.75]\nphase = 1.5\n" +
                           "bearing = 0.5 # 1.2.3.4.5.6.7.8.9.0.1.2.3.4.5.6.7\n");
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunArray({"s.toml"}, out, err), 0) << err.str();
}

// --- Threads ---------------------------------------------------------------------------------

// Under a process limit that leaves no thread to start, the work is done on the calling thread
// in its order (std::thread's failure aborted the process: "terminate called without an active
// exception"). The limit binds only a user without the right to pass it, so a root test run
// takes another user's id in the child first.
// A thread the system refuses ends the work with a message naming it, not with an abort
// ("terminate called without an active exception", status 134).
TEST(RunInOrderLimited, NoThreadToStartIsAnErrorNotAnAbort) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(77);
    const rlimit none{1, 1};
    if (::setrlimit(RLIMIT_NPROC, &none) != 0) ::_exit(77);
    try {
      RunInOrder(
          100, 8, [](std::size_t k, std::string& text) { text += std::to_string(k) + ","; },
          [](const std::string&) {});
    } catch (const ToolError& e) {
      ::_exit(std::string(e.what()).rfind("cannot start thread 1 of 8: ", 0) == 0 ? 0 : 2);
    }
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status);
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "the process limit cannot be set here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// --- Inputs and outputs ------------------------------------------------------------------------

// An output that is the input, by the same name, another path or a link, is refused and the
// file kept (it was rewritten in place with status 0).
TEST_F(Reliability, AnOutputThatIsTheInputIsRefused) {
  WriteBytes("X.pln", "NAME Omni\nGAIN 10\nHORIZONTAL 1\n0 0\n");
  fs::create_symlink("X.pln", "link.pln");
  for (const std::string& output : {std::string("X.pln"), std::string("./X.pln"),
                                    (dir() / "X.pln").string(), std::string("link.pln")}) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunConvert({"X.pln", output}, out, err), kExitBadInput) << output;
    EXPECT_EQ(err.str(),
              "lobemap-convert: " + output + ": is the input file itself; it is kept as it was\n");
    EXPECT_EQ(ReadBytes("X.pln"), "NAME Omni\nGAIN 10\nHORIZONTAL 1\n0 0\n");
  }
}

// An antenna file that ends early is read as the program reads it (the figures it lacks keep
// the values before them) and said so on standard error, with how many figures it held.
TEST_F(Reliability, AnAntennaFileThatEndsEarlyIsWarnedAbout) {
  std::string vertical_short = ReadBytes("PANEL.ANT");
  vertical_short = vertical_short.substr(0, vertical_short.find("VERTICAL")) + "VERTICAL\r\n1\r\n";
  WriteBytes("VSHORT.ANT", vertical_short);
  WriteBytes("SHORT.ANT", "Short\r\n  10.00\r\n  9.00\r\n");
  WriteBytes("EMPTY.ANT", "");
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"SHORT.ANT", "OMNI10.ANT"},
       "lobemap-calc: SHORT.ANT: warning: the file ends after 2 of its 37 horizontal figures; the "
       "program keeps its values from before for the other 35\n"},
      {{"OMNI10.ANT", "EMPTY.ANT"},
       "lobemap-calc: EMPTY.ANT: warning: the file is empty; the program keeps its values from "
       "before for all 37 horizontal figures\n"},
      {{"VSHORT.ANT", "OMNI10.ANT"},
       "lobemap-calc: VSHORT.ANT: warning: the file ends after 1 of its 45 vertical figures; the "
       "program keeps its values from before for the other 44\n"},
      {{"PANEL.ANT", "OMNI10.ANT"}, ""},
      {{"OMNI10.ANT", "SHORT.ANT"},  // antenna 2's vertical section is not read
       "lobemap-calc: SHORT.ANT: warning: the file ends after 2 of its 37 horizontal figures; the "
       "program keeps its values from before for the other 35\n"},
  };
  for (const auto& [args, warning] : cases) {
    const lobemap::testing::Calc run = RunCalcTool(args);
    EXPECT_EQ(run.status, 0) << args[0] << " " << args[1];
    EXPECT_EQ(run.err, warning);
  }
  // Antenna 2's vertical section is not read: a short one is no matter.
  EXPECT_EQ(RunCalcTool({"OMNI10.ANT", "VSHORT.ANT"}).err, "");
}

// --- Words ---------------------------------------------------------------------------------

// The library's words reached users: "filesystem error: status: Too many levels of symbolic
// links" for a link loop, "permission denied" (error 70) on a file system mounted read-only.
TEST_F(Reliability, SystemErrorsAreSaidInPlainWords) {
  fs::create_symlink("loop1", "loop2");
  fs::create_symlink("loop2", "loop1");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"omni10.msi", "loop1"}, {"-d", "loop1", "omni10.msi"}}) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunConvert(args, out, err), kExitFailure);
    EXPECT_EQ(err.str(), "lobemap-convert: loop1: a loop of symbolic links\n");
  }
  // A read-only mount, where the system has one (/proc/mounts lists its options).
  std::string mount_point;
  std::istringstream mounts(ReadBytes("/proc/mounts"));
  for (std::string device, point, type, options; mounts >> device >> point >> type >> options;) {
    std::getline(mounts, device);
    if ((options == "ro" || options.rfind("ro,", 0) == 0) && fs::is_directory(point)) {
      mount_point = point;
      break;
    }
  }
  if (mount_point.empty()) GTEST_SKIP() << "no read-only mount";
  EXPECT_EQ(FileErrorMessage(mount_point + "/X.ANT", 70),
            mount_point +
                "/X.ANT: file error 70 (permission denied): the file system is mounted read-only");
}

}  // namespace
}  // namespace lobemap::tools
