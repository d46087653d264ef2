// Saving (F6) where the file system refuses: a full one, a read-only one, a directory that has
// gone. The error handler shows the number of the failure, the file saved earlier under the
// name is intact, and no temporary file is left beside it.

#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>

#include "faults_support.h"

namespace lobemap::testing {
namespace {

constexpr const char* kEarlier = "Earlier result\r\n  10.00\r\n";

// F6 with the name typed (empty for RESULT.ANT) and a description, then F5.
int Save(const std::string& name) {
  ProgramState state;
  ScriptedDisplay display;
  display.press(6).type(name + "\nArray of two\n").press(5);
  return RunToEnd(display, state);
}

// Runs the save in the directory `dir`.
int SaveIn(const fs::path& dir, const std::string& name) {
  const fs::path back = fs::current_path();
  fs::current_path(dir);
  const int end = Save(name);
  fs::current_path(back);
  return end;
}

class FaultsSaveTest : public FaultTest {};

TEST_F(FaultsSaveTest, FullOrReadOnlyFileSystem) {
  struct Case {
    const char* what;
    const char* options;  // of the tmpfs mounted for the case
    bool fill;            // filled up to the last byte before the save
    bool read_only;       // remounted read-only before the save
    const char* name;     // typed at "File:"
    int number;
    std::set<std::string> entries;  // what the file system holds afterwards
  };
  const Case cases[] = {
      {"no byte free", "size=16k", true, false, "", kDiskFull, {"FILLER", "RESULT.ANT"}},
      {"no byte free, a new name",
       "size=16k",
       true,
       false,
       "NEW",
       kDiskFull,
       {"FILLER", "RESULT.ANT"}},
      {"no inode free", "size=1m,nr_inodes=2", false, false, "", kDiskFull, {"RESULT.ANT"}},
      {"read-only", "size=1m", false, true, "", kPermissionDenied, {"RESULT.ANT"}},
      {"read-only, a new name", "size=1m", false, true, "NEW", kPermissionDenied, {"RESULT.ANT"}},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = "case" + std::to_string(i++);
    if (!MountSmall(dir, c.options)) {
      GTEST_SKIP() << "a small file system cannot be mounted here";
    }
    Put(fs::path(dir) / "RESULT.ANT", kEarlier);
    if (c.fill) Fill(dir);
    if (c.read_only) {
      ASSERT_TRUE(RemountReadOnly());
    }

    EXPECT_EQ(SaveIn(dir, c.name), c.number);
    EXPECT_EQ(Get(fs::path(dir) / "RESULT.ANT"), kEarlier);
    EXPECT_EQ(Entries(dir), c.entries);
  }
}

TEST_F(FaultsSaveTest, GoneDirectory) {
  struct Case {
    const char* what;
    const char* name;
    int number;
  };
  // OUT was a directory and is gone, or it is a file now; the program's own directory goes too.
  const Case cases[] = {
      {"directory part removed", "OUT/RESULT.ANT", kPathNotFound},
      {"directory part removed, name without point", "OUT/PLOT", kPathNotFound},
      {"directory part is a file", "FILE/RESULT.ANT", kPathNotFound},
  };
  fs::create_directory("OUT");
  Put("OUT/RESULT.ANT", kEarlier);
  fs::remove_all("OUT");
  Put("FILE", kEarlier);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Save(c.name), c.number);
  }
  EXPECT_EQ(Entries(), std::set<std::string>{"FILE"});
  EXPECT_EQ(Get("FILE"), kEarlier);

  // The directory the program runs in is removed while it runs.
  fs::create_directory("gone");
  fs::current_path("gone");
  fs::remove(dir_ / "gone");
  EXPECT_EQ(Save(""), kPathNotFound);
  fs::current_path(dir_);
  EXPECT_FALSE(fs::exists("gone"));
}

TEST_F(FaultsSaveTest, NameOfADirectory) {
  fs::create_directory("RESULT.ANT");
  Put("RESULT.ANT/INSIDE", kEarlier);
  EXPECT_EQ(Save(""), kPathFileAccessError);
  EXPECT_TRUE(fs::is_directory("RESULT.ANT"));
  EXPECT_EQ(Entries(), std::set<std::string>{"RESULT.ANT"});
  EXPECT_EQ(Entries("RESULT.ANT"), std::set<std::string>{"INSIDE"});
}

TEST_F(FaultsSaveTest, ReadOnlyForAnOrdinaryUser) {
  struct Case {
    const char* what;
    fs::perms directory;  // of the directory the program saves in
    fs::perms earlier;    // of the earlier RESULT.ANT
    const char* name;
    int number;
  };
  const fs::perms rx = fs::perms::owner_read | fs::perms::owner_exec;
  const fs::perms rwx = fs::perms::owner_all;
  const fs::perms r = fs::perms::owner_read;
  const fs::perms rw = fs::perms::owner_read | fs::perms::owner_write;
  const Case cases[] = {
      {"read-only directory", rx, rw, "", kPermissionDenied},
      {"read-only directory, a new name", rx, rw, "NEW", kPermissionDenied},
      {"read-only earlier file", rwx, r, "", kPermissionDenied},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = "case" + std::to_string(i++);
    fs::create_directory(dir);
    Put(dir / "RESULT.ANT", kEarlier);
    fs::permissions(dir / "RESULT.ANT", c.earlier);
    if (::geteuid() == 0) {
      ASSERT_EQ(::chown(dir.c_str(), kNobody, kNobody), 0);
    }
    fs::permissions(dir, c.directory);

    bool skipped = false;
    const int end = AsOrdinaryUser([&] { return SaveIn(dir, c.name); }, &skipped);
    if (skipped) {
      GTEST_SKIP() << "cannot run as an ordinary user here";
    }
    EXPECT_EQ(end, c.number);
    fs::permissions(dir, rwx);
    EXPECT_EQ(Get(dir / "RESULT.ANT"), kEarlier);
    EXPECT_EQ(Entries(dir), std::set<std::string>{"RESULT.ANT"});
  }
}

// The save that works, for contrast: the same keys replace the earlier file and leave only it.
TEST_F(FaultsSaveTest, SaveReplacesTheEarlierFileWhenNothingFails) {
  Put("RESULT.ANT", kEarlier);
  EXPECT_EQ(Save(""), kEndClosed);
  EXPECT_EQ(Get("RESULT.ANT").substr(0, 14), "Array of two\r\n");
  EXPECT_EQ(Entries(), std::set<std::string>{"RESULT.ANT"});
}

}  // namespace
}  // namespace lobemap::testing
