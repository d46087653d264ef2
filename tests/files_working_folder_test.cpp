// A run's working folder in the temporary folder: gone with the object however the run ends,
// on the signals that end a process, and, after a process was killed outright, at the next
// temporary file or folder made there; a folder that is not such a leftover stays.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <set>
#include <stdexcept>
#include <string>

#include "antenna_test_support.h"
#include "files/standard_stream.h"
#include "files/unfinished_files.h"
#include "files/working_folder.h"
#include "support/tmpdir_here.h"
#include "support/waiting_child.h"

namespace lobemap::testing {
namespace {

namespace fs = std::filesystem;

class WorkingFolderTest : public InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    tmpdir_.emplace(dir());
  }
  void TearDown() override {
    tmpdir_.reset();
    InTempDir::TearDown();
  }

 private:
  std::optional<TmpdirHere> tmpdir_;
};

// A child with a working folder holding a file, waiting to be stopped; returns once the folder
// is there (-1 when no child could be started).
pid_t StartedRun() {
  return WaitingChild([](const auto& ready) {
    const WorkingFolder work("run");
    WriteBytes(work.path() + "/ANT1.ANT", "figures");
    ready();
  });
}

TEST_F(WorkingFolderTest, GoneOnReturnOnAnExceptionAndOnASignal) {
  std::string path;
  {
    const WorkingFolder work("run");
    path = work.path();
    EXPECT_EQ(fs::path(path).parent_path(), fs::current_path());
    EXPECT_EQ(UnfinishedFileOwner(fs::path(path).filename().string()), ::getpid());
    WriteBytes(path + "/ANT1.ANT", "figures");
  }
  EXPECT_FALSE(fs::exists(path));
  try {
    const WorkingFolder work("run");
    path = work.path();
    WriteBytes(path + "/ANT1.ANT", "figures");
    throw std::runtime_error("the run fails");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(NamesIn(".").empty());

  for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    const pid_t pid = StartedRun();
    ASSERT_GT(pid, 0);
    EXPECT_EQ(NamesIn(".").size(), 1u);  // the run is under way
    ASSERT_EQ(::kill(pid, signal_number), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), signal_number);
    EXPECT_TRUE(NamesIn(".").empty());
  }
}

TEST_F(WorkingFolderTest, WhatAKilledRunLeftGoesWithTheNext) {
  const pid_t killed = StartedRun();
  ASSERT_GT(killed, 0);
  ASSERT_EQ(::kill(killed, SIGKILL), 0);
  ASSERT_EQ(::waitpid(killed, nullptr, 0), killed);
  const std::set<std::string> left = NamesIn(".");
  ASSERT_EQ(left.size(), 1u);  // SIGKILL cannot be caught

  // A running process's folder and a look-alike without the mark stay.
  const pid_t running = StartedRun();
  ASSERT_GT(running, 0);
  std::string look_alike = ".run.lobemap-" + std::to_string(killed) + "-abcdef";
  if (CarriesUnfinishedMark(look_alike)) look_alike.back() = 'g';
  fs::create_directory(look_alike);
  std::set<std::string> kept = NamesIn(".");
  kept.erase(*left.begin());

  {
    const WorkingFolder next("run");
    kept.insert(fs::path(next.path()).filename().string());
    EXPECT_EQ(NamesIn("."), kept);
  }
  ::kill(running, SIGTERM);
  ASSERT_EQ(::waitpid(running, nullptr, 0), running);
  EXPECT_EQ(NamesIn("."), std::set<std::string>{look_alike});
}

}  // namespace
}  // namespace lobemap::testing
