// Loading (F4) files that cannot be read. A file the program may not read ends the run in the
// error handler with its number; a name that is no ordinary file (a directory, a pipe, a link
// to nothing) is refused with a beep and the program goes on, without a crash or a hang.

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "faults_support.h"

namespace lobemap::testing {
namespace {

std::string AntennaFile(const std::string& name) {
  std::string f = name + "\r\n";
  for (int n = 0; n <= 36; ++n) f += "3\r\n";
  return f;
}

// F4 with the two names (azimuths and tilt 0), then F5.
int Load(const std::string& first, const std::string& second, ProgramState& state) {
  ScriptedDisplay display;
  display.press(4).type(first + "\n0\n0\n" + second + "\n0\n").press(5);
  return RunToEnd(display, state);
}

class FaultsLoadTest : public FaultTest {
 protected:
  void SetUp() override {
    FaultTest::SetUp();
    Put("DIPOLE.ANT", AntennaFile("Dipole"));
  }
};

TEST_F(FaultsLoadTest, NotAnOrdinaryFileIsRefused) {
  struct Case {
    const char* what;
    const char* first;
    const char* second;
    const char* ant1_name;  // after the run
  };
  // BAD.ANT is made anew for every case.
  const Case cases[] = {
      {"directory as the first file", "BAD", "DIPOLE", "10 dB OMNI"},
      {"directory as the second file", "DIPOLE", "BAD", "Dipole"},
      {"named pipe", "BAD", "DIPOLE", "10 dB OMNI"},
      {"link to a directory", "BAD", "DIPOLE", "10 dB OMNI"},
      {"link to nothing", "BAD", "DIPOLE", "10 dB OMNI"},
  };
  fs::create_directory("target");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string what = c.what;
    if (what.rfind("directory", 0) == 0) {
      fs::create_directory("BAD.ANT");
      Put("BAD.ANT/INSIDE.ANT", AntennaFile("Inside"));
    } else if (what == "named pipe") {
      ASSERT_EQ(::mkfifo("BAD.ANT", 0644), 0);
    } else if (what == "link to a directory") {
      fs::create_directory_symlink("target", "BAD.ANT");
    } else {
      fs::create_symlink("nowhere.ant", "BAD.ANT");
    }
    ProgramState state;
    EXPECT_EQ(Load(c.first, c.second, state), kEndRefused);
    EXPECT_EQ(state.ant1.name, c.ant1_name);
    EXPECT_EQ(state.ant2.name, "Dummy load");
    fs::remove_all("BAD.ANT");
  }
}

TEST_F(FaultsLoadTest, CurrentDirectoryRemoved) {
  fs::create_directory("gone");
  fs::current_path("gone");
  fs::remove(dir_ / "gone");
  ProgramState state;
  EXPECT_EQ(Load("DIPOLE", "DIPOLE", state), kEndRefused);
  fs::current_path(dir_);
  EXPECT_EQ(state.ant1.name, "10 dB OMNI");
}

TEST_F(FaultsLoadTest, UnreadableForAnOrdinaryUser) {
  struct Case {
    const char* what;
    const char* first;
    const char* second;
    bool locked;  // run in LOCKED, which loses all its permissions once the program is there
    int end;
  };
  const Case cases[] = {
      {"first file may not be read", "SECRET", "DIPOLE", false, kPermissionDenied},
      {"second file may not be read", "DIPOLE", "SECRET", false, kPermissionDenied},
      {"current directory may not be searched", "DIPOLE", "DIPOLE", true, kEndRefused},
  };
  Put("SECRET.ANT", AntennaFile("Secret"));
  fs::permissions("SECRET.ANT", fs::perms::none);
  fs::create_directory("LOCKED");
  Put("LOCKED/DIPOLE.ANT", AntennaFile("Locked"));
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown("LOCKED", kNobody, kNobody), 0);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool skipped = false;
    const int end = AsOrdinaryUser(
        [&] {
          const fs::path locked = dir_ / "LOCKED";
          if (c.locked && (::chdir(locked.c_str()) != 0 || ::chmod(locked.c_str(), 0) != 0)) {
            return 254;
          }
          ProgramState state;
          const int result = Load(c.first, c.second, state);
          if (c.locked && (::chmod(locked.c_str(), 0700) != 0 || ::chdir(dir_.c_str()) != 0)) {
            return 254;
          }
          return result;
        },
        &skipped);
    if (skipped) {
      GTEST_SKIP() << "cannot run as an ordinary user here";
    }
    EXPECT_EQ(end, c.end);
  }
}

}  // namespace
}  // namespace lobemap::testing
