#pragma once
// For the fault tests: a fresh directory per test, a small file system mounted in it, and a
// way to run the program as an ordinary user even when the tests run as root.

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "support/file_bytes.h"
#include "support/ordinary_user.h"
#include "support/scripted_display.h"

namespace lobemap::testing {

namespace fs = std::filesystem;

// How a run of the program ended, in one small number that a child process can hand back:
// the error number after the error handler, or one of these.
inline constexpr int kEndClosed = 200;     // closed through F5
inline constexpr int kEndExhausted = 201;  // the keys ran out
inline constexpr int kEndBadScreen = 202;  // the error handler ran but showed another number
inline constexpr int kEndRefused = 203;    // closed through F5 after at least one beep

// Runs the program with the keys queued on `display` in the current directory.
inline int RunToEnd(ScriptedDisplay& display, ProgramState& state) {
  Console console(display);
  const ProgramEnd end = RunProgram(state, console, "");
  if (end == ProgramEnd::kClosed) return display.beeps > 0 ? kEndRefused : kEndClosed;
  if (end == ProgramEnd::kKeysExhausted) return kEndExhausted;
  const std::string shown = console.screen().text.row_utf8(1);
  if (shown != "Error occured:  " + std::to_string(state.error_number)) return kEndBadScreen;
  return state.error_number;
}

class FaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_dir_ = fs::current_path();
    char pattern[] = "/tmp/lobemap-faults-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    // An ordinary user may work in it too.
    fs::permissions(dir_, fs::perms::all);
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(old_dir_);
    for (auto m = mounts_.rbegin(); m != mounts_.rend(); ++m) ::umount2(m->c_str(), MNT_DETACH);
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(dir_, ec)) {
      if (e.is_directory(ec))
        fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(dir_, ec);
  }

  // Mounts a tmpfs with `options` on the directory `name`; false when that cannot be done here
  // (not root, or no mounting in this sandbox).
  bool MountSmall(const std::string& name, const std::string& options) {
    fs::create_directory(name);
    if (::geteuid() != 0) return false;
    if (::mount("lobemap-faults", name.c_str(), "tmpfs", 0, options.c_str()) != 0) return false;
    mounts_.push_back((dir_ / name).string());
    return true;
  }
  // The file system last mounted, made read-only.
  bool RemountReadOnly() {
    return ::mount("lobemap-faults", mounts_.back().c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                   nullptr) == 0;
  }

  // A file with these bytes, owned by the ordinary user when the tests run as root.
  static void Put(const fs::path& path, const std::string& bytes) {
    WriteBytes(path, bytes);
    if (::geteuid() == 0) (void)!::chown(path.c_str(), kNobody, kNobody);
  }
  static std::string Get(const fs::path& path) { return ReadBytes(path); }
  static std::set<std::string> Entries(const fs::path& dir = ".") { return NamesIn(dir); }
  // Fills the file system that holds `dir` with the file FILLER until no byte more fits.
  static void Fill(const fs::path& dir) {
    std::FILE* f = std::fopen((dir / "FILLER").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    const std::string block(4096, 'f');
    while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
    }
    std::fclose(f);
    std::FILE* probe = std::fopen((dir / "PROBE").c_str(), "wb");
    if (probe != nullptr) {
      const bool fits = std::fputc('x', probe) != EOF && std::fflush(probe) == 0;
      std::fclose(probe);
      std::remove((dir / "PROBE").c_str());
      EXPECT_FALSE(fits) << "the file system is not full";
    }
  }

  fs::path old_dir_;
  fs::path dir_;
  std::vector<std::string> mounts_;
};

}  // namespace lobemap::testing
