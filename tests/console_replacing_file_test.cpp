// The one file writer against every kind of target: what it replaces, what it refuses and
// leaves alone, and that it never leaves a temporary file behind, whether it fails, is
// interrupted by a signal, or races another writer of the same name.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <set>
#include <string>

#include "console/png_file.h"
#include "faults_support.h"
#include "files/replacing_file.h"
#include "files/unfinished_files.h"
#include "support/waiting_child.h"

namespace lobemap::testing {
namespace {

constexpr const char* kOld = "old content\r\n";
constexpr const char* kNew = "new content\r\n";

// What a write did: 0 when it succeeded, else the errno of the failure (-1: refused for what
// the target is).
int WriteOutcome(const std::string& path) {
  try {
    ReplaceFile(path, kNew);
  } catch (const FileWriteError& e) {
    return e.refused() ? -1 : e.error();
  }
  return 0;
}

mode_t ModeOf(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st.st_mode;
}

class ReplacingFileTest : public FaultTest {};

TEST_F(ReplacingFileTest, TargetsOfEveryKind) {
  struct Case {
    const char* what;
    std::function<bool()> make;  // lays out the target "T" (false: not possible here)
    int outcome;                 // of WriteOutcome("T")
    const char* content_of;      // the regular file whose content is checked, or ""
    const char* content;
    std::function<bool()> left_alone;  // the target is still what it was
  };
  const auto is = [](const char* path, auto test) { return [=] { return test(ModeOf(path)); }; };
  const Case cases[] = {
      {"no file yet", [] { return true; }, 0, "T", kNew, [] { return true; }},
      {"a regular file, mode 0640",
       [] {
         Put("T", kOld);
         return ::chmod("T", 0640) == 0;
       },
       0, "T", kNew, [] { return (ModeOf("T") & 07777) == 0640 && S_ISREG(ModeOf("T")); }},
      {"a link to a regular file",
       [] {
         Put("FILE", kOld);
         return ::symlink("FILE", "T") == 0;
       },
       0, "FILE", kNew, is("T", [](mode_t m) { return S_ISLNK(m); })},
      {"a link to a device", [] { return ::symlink("/dev/null", "T") == 0; }, -1, "", "",
       [] { return S_ISLNK(ModeOf("T")) && S_ISCHR(ModeOf("/dev/null")); }},
      {"a link to nothing", [] { return ::symlink("NOWHERE", "T") == 0; }, -1, "", "",
       [] { return S_ISLNK(ModeOf("T")) && !fs::exists("NOWHERE"); }},
      {"a device node",
       [] { return ::geteuid() == 0 && ::mknod("T", S_IFCHR | 0666, ::makedev(1, 7)) == 0; }, -1,
       "", "", is("T", [](mode_t m) { return S_ISCHR(m); })},
      {"a FIFO", [] { return ::mkfifo("T", 0666) == 0; }, -1, "", "",
       is("T", [](mode_t m) { return S_ISFIFO(m); })},
      {"a directory",
       [] {
         fs::create_directory("T");
         Put("T/INSIDE", kOld);
         return true;
       },
       -1, "T/INSIDE", kOld, is("T", [](mode_t m) { return S_ISDIR(m); })},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = "case" + std::to_string(i++);
    fs::create_directory(dir);
    fs::current_path(dir);
    if (c.make()) {
      const std::set<std::string> before = Entries();
      EXPECT_EQ(WriteOutcome("T"), c.outcome);
      if (*c.content_of != '\0') {
        EXPECT_EQ(Get(c.content_of), c.content);
      }
      EXPECT_TRUE(c.left_alone());
      // Nothing but what was there (or the one new file).
      std::set<std::string> after = before;
      after.insert("T");
      EXPECT_EQ(Entries(), after);
    }
    fs::current_path(dir_);
  }
}

TEST_F(ReplacingFileTest, AReadOnlyFolderForAnOrdinaryUser) {
  fs::create_directory("ro");
  Put("ro/T", kOld);
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown("ro", kNobody, kNobody), 0);
  }
  fs::permissions("ro", fs::perms::owner_read | fs::perms::owner_exec);
  bool skipped = false;
  const int outcome = AsOrdinaryUser([] { return WriteOutcome("ro/T"); }, &skipped);
  if (skipped) GTEST_SKIP() << "cannot run as an ordinary user here";
  EXPECT_EQ(outcome, EACCES);
  fs::permissions("ro", fs::perms::owner_all);
  EXPECT_EQ(Get("ro/T"), kOld);
  EXPECT_EQ(Entries("ro"), std::set<std::string>{"T"});
}

TEST_F(ReplacingFileTest, AFullFileSystem) {
  if (!MountSmall("small", "size=16k")) GTEST_SKIP() << "a small file system cannot be mounted";
  Put("small/T", kOld);
  Fill("small");
  EXPECT_EQ(WriteOutcome("small/T"), ENOSPC);
  EXPECT_EQ(Get("small/T"), kOld);
  // A screenshot that does not fit keeps the earlier one of its name.
  fs::remove("small/FILLER");
  Put("small/SHOT.PNG", kOld);
  Fill("small");
  try {
    WritePng(Raster(), "small/SHOT.PNG");
    ADD_FAILURE() << "a screenshot was written on a full file system";
  } catch (const ProgramError& e) {
    EXPECT_EQ(e.number(), kDiskFull);
  }
  EXPECT_EQ(Get("small/SHOT.PNG"), kOld);
  EXPECT_EQ(Entries("small"), (std::set<std::string>{"FILLER", "SHOT.PNG", "T"}));
}

// The new file keeps the old one's owner and group when the process may give them.
TEST_F(ReplacingFileTest, KeepsTheOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  Put("T", kOld);  // owned by nobody
  ASSERT_EQ(::chmod("T", 0604), 0);
  ASSERT_EQ(WriteOutcome("T"), 0);
  struct stat st {};
  ASSERT_EQ(::stat("T", &st), 0);
  EXPECT_EQ(st.st_uid, kNobody);
  EXPECT_EQ(st.st_gid, kNobody);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
}

// A child that has begun a save of `path` and waits to be stopped; returns once the child's
// temporary file is there (-1 when no child could be started).
pid_t StartedSave(const std::string& path) {
  return WaitingChild([&path](const auto& ready) {
    ReplacingFile file(path);
    file.Write(kNew);
    ready();
  });
}

// The temporary files in the current folder.
std::set<std::string> Unfinished() {
  std::set<std::string> names;
  for (const std::string& n : NamesIn(".")) {
    if (UnfinishedFileOwner(n) != 0) names.insert(n);
  }
  return names;
}

TEST_F(ReplacingFileTest, ASignalDuringASaveLeavesNothingBehind) {
  for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    Put("T", kOld);
    const pid_t pid = StartedSave("T");
    ASSERT_GT(pid, 0);
    EXPECT_EQ(Unfinished().size(), 1u);  // the save is under way
    ASSERT_EQ(::kill(pid, signal_number), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // The usual end for the signal, and only the old file.
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), signal_number);
    EXPECT_EQ(Entries(), std::set<std::string>{"T"});
    EXPECT_EQ(Get("T"), kOld);
  }
}

TEST_F(ReplacingFileTest, TheNextSaveRemovesWhatAKilledSaveLeft) {
  Put("T", kOld);
  const pid_t pid = StartedSave("T");
  ASSERT_GT(pid, 0);
  ASSERT_EQ(::kill(pid, SIGKILL), 0);
  ASSERT_EQ(::waitpid(pid, nullptr, 0), pid);
  const std::set<std::string> left = Unfinished();
  ASSERT_EQ(left.size(), 1u);  // SIGKILL cannot be caught

  // Look-alikes that are not the program's, or belong to a running process, stay.
  const std::string parent = ".T.lobemap-" + std::to_string(::getppid()) + "-abcdef";
  const std::string mine_by_hand = ".T.lobemap-" + std::to_string(pid) + "-abc";  // too short
  for (const std::string& n : {parent, mine_by_hand, std::string(".T.part"), std::string("X")}) {
    WriteBytes(n, "keep");
  }
  fs::create_directory(".D.lobemap-" + std::to_string(pid) + "-abcdef");  // not a file

  ASSERT_EQ(WriteOutcome("OTHER"), 0);  // any save in the folder
  const std::set<std::string> expected = {"T",
                                          "OTHER",
                                          parent,
                                          mine_by_hand,
                                          ".T.part",
                                          "X",
                                          ".D.lobemap-" + std::to_string(pid) + "-abcdef"};
  EXPECT_EQ(Entries(), expected);
  EXPECT_EQ(Get("T"), kOld);
}

TEST_F(ReplacingFileTest, TemporaryNamesCarryTheirOwner) {
  const std::string name = UnfinishedFileTemplate("", "RESULT.ANT");
  EXPECT_EQ(name, ".RESULT.ANT.lobemap-" + std::to_string(::getpid()) + "-XXXXXX");
  EXPECT_EQ(UnfinishedFileOwner(".RESULT.ANT.lobemap-42-aB3dE9"), 42);
  EXPECT_EQ(UnfinishedFileOwner(".lobemap-42-aB3dE9"), 0);            // no target name
  EXPECT_EQ(UnfinishedFileOwner("RESULT.ANT.lobemap-42-aB3dE9"), 0);  // not hidden
  EXPECT_EQ(UnfinishedFileOwner(".R.lobemap--aB3dE9"), 0);            // no process id
  EXPECT_EQ(UnfinishedFileOwner(".R.lobemap-42-aB3d.9"), 0);
  // A very long target name is cut so that the temporary name still fits.
  EXPECT_LE(UnfinishedFileTemplate("dir/", std::string(300, 'n')).size(), 4 + 255u);
}

// Two writers of one name, many times over: a reader only ever sees one whole file.
TEST_F(ReplacingFileTest, ConcurrentWritersLeaveOneWholeFile) {
  const std::string a(20000, 'a');
  const std::string b(30000, 'b');
  Put("Z", a);
  std::vector<pid_t> writers;
  for (const std::string* bytes : {&a, &b}) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      const UnsyncedSaves unsynced;  // in the writer's own process, gone with it
      int failures = 0;
      for (int i = 0; i < 200; ++i) {
        try {
          ReplaceFile("Z", *bytes);
        } catch (const FileWriteError&) {
          ++failures;
        }
      }
      ::_exit(failures == 0 ? 0 : 1);
    }
    writers.push_back(pid);
  }
  int torn = 0;
  for (int i = 0; i < 400; ++i) {
    const std::string seen = Get("Z");
    if (seen != a && seen != b) ++torn;
  }
  for (const pid_t pid : writers) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(torn, 0);
  const std::string last = Get("Z");
  EXPECT_TRUE(last == a || last == b);
  EXPECT_EQ(Entries(), std::set<std::string>{"Z"});
}

}  // namespace
}  // namespace lobemap::testing
