// Inputs read from a path: regular files only, up to a size limit, and a refusal that comes at
// once (never a hang on a FIFO, never memory exhausted on a device) for anything else, in the
// reader itself and in each program that takes an input path.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "files/input_file.h"
#include "support/file_bytes.h"

namespace lobemap::testing {
namespace {

namespace fs = std::filesystem;

class InputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "lobemap-input-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    fs::current_path(dir_);
    WriteBytes("PLAIN.ANT", "Plain\r\n1\r\n");
    ASSERT_EQ(::mkfifo("FIFO.ANT", 0666), 0);
    fs::create_directory("DIR.ANT");
    fs::create_symlink("/dev/zero", "ZERO.msi");
    fs::create_symlink("FIFO.ANT", "LINK.ANT");
  }
  void TearDown() override {
    fs::current_path(old_);
    fs::remove_all(dir_);
  }

  // Runs a shell command line with a time limit; its exit status, 124 when it had to be
  // stopped.
  static int Shell(const std::string& command) {
    const int status = std::system(("timeout 20 " + command).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path old_;
  fs::path dir_;
};

TEST_F(InputFileTest, OnlyRegularFilesAreRead) {
  using Cause = FileReadError::Cause;
  struct Case {
    const char* path;
    Cause cause;
    const char* message;  // what() ends with it
  };
  const Case cases[] = {
      {"FIFO.ANT", Cause::kNotRegular, "FIFO.ANT: is a FIFO, not a regular file"},
      {"LINK.ANT", Cause::kNotRegular, "LINK.ANT: is a FIFO, not a regular file"},
      {"DIR.ANT", Cause::kNotRegular, "DIR.ANT: is a directory, not a regular file"},
      {"ZERO.msi", Cause::kNotRegular, "ZERO.msi: is a character device, not a regular file"},
      {"/dev/null", Cause::kNotRegular, "/dev/null: is a character device, not a regular file"},
      {"MISSING.ANT", Cause::kSystem, "MISSING.ANT: cannot be opened for reading"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      ReadInputFile(c.path);
      ADD_FAILURE() << "read";
    } catch (const FileReadError& e) {
      EXPECT_EQ(e.cause(), c.cause);
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  EXPECT_EQ(ReadInputFile("PLAIN.ANT"), "Plain\r\n1\r\n");
}

TEST_F(InputFileTest, AFileAboveTheLimitIsRefusedUnread) {
  {
    const int fd = ::open("BIG.ANT", O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(kMaxInputBytes) + 1), 0);  // sparse
    ::close(fd);
  }
  try {
    ReadInputFile("BIG.ANT");
    ADD_FAILURE() << "read";
  } catch (const FileReadError& e) {
    EXPECT_EQ(e.cause(), FileReadError::Cause::kTooLarge);
    EXPECT_STREQ(e.what(), "BIG.ANT: larger than 64 MB; not read");
  }
  WriteBytes("SMALL.ANT", "12345");
  EXPECT_THROW(ReadInputFile("SMALL.ANT", 4), FileReadError);
  EXPECT_EQ(ReadInputFile("SMALL.ANT", 5), "12345");
}

// Each program given a FIFO, a device or a folder ends at once with a message that says so.
TEST_F(InputFileTest, ProgramsRefuseInputsThatAreNotFiles) {
  struct Case {
    std::string command;
    int status;
    const char* message_part;
  };
  const std::string script = LOBEMAP_SCRIPT_BIN;
  std::vector<Case> cases = {
      {script + " --keys-file /dev/zero", 2, "/dev/zero: is a character device"},
      {script + " --keys-file FIFO.ANT", 2, "FIFO.ANT: is a FIFO"},
      {script + " --keys-file DIR.ANT", 2, "DIR.ANT: is a directory"},
      {"env LOBEMAP_FONT=FIFO.ANT " + script + " --keys x", 1, "FIFO.ANT: is a FIFO"},
  };
#ifdef LOBEMAP_CONVERT_BIN
  const std::string convert = LOBEMAP_CONVERT_BIN;
  const std::string calc = LOBEMAP_CALC_BIN;
  cases.push_back({convert + " ZERO.msi OUT.ANT", 1, "ZERO.msi: is a character device"});
  cases.push_back({convert + " FIFO.ANT OUT.msi", 1, "FIFO.ANT: is a FIFO"});
  cases.push_back({convert + " DIR.ANT OUT.msi", 1, "DIR.ANT: is a directory"});
  cases.push_back({calc + " FIFO.ANT PLAIN.ANT", 1, "FIFO.ANT: is a FIFO"});
  cases.push_back({calc + " PLAIN.ANT /dev/zero", 1, "/dev/zero: is a character device"});
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(Shell(c.command + " > out.txt 2> err.txt < /dev/null"), c.status);
    EXPECT_NE(ReadBytes("err.txt").find(c.message_part), std::string::npos) << ReadBytes("err.txt");
    EXPECT_FALSE(fs::exists("OUT.ANT") || fs::exists("OUT.msi"));
  }
}

}  // namespace
}  // namespace lobemap::testing
