#pragma once
// Shared by the antenna tests: a fresh working directory for each test (the program reads and
// writes files in the current directory), small file helpers, and a console on a scripted
// display with the program just started.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>

#include "app/program.h"
#include "console/console.h"
#include "program/program_state.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scripted_display.h"

namespace lobemap::testing {

// Lines joined with CR LF, each one ended.
inline std::string CrLf(std::initializer_list<std::string_view> lines) {
  std::string out;
  for (std::string_view line : lines) {
    out += line;
    out += "\r\n";
  }
  return out;
}

// Runs each test in its own empty directory and returns to the old one afterwards.
class InTempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    old_dir_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "lobemap-ant-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_dir_);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path old_dir_;
  std::filesystem::path dir_;
};

// A temporary directory and a console with the program just started: the start-up values in
// the state and the polar frame with its panel on the screen.
class AntennaConsoleTest : public InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    Restart();
    initial_ = state;
  }

  // Starts the program again on the same console: fresh state, fresh screen.
  void Restart() {
    state = ProgramState{};
    StartUp(state, console, "");
  }
  // The state as start-up left it.
  const ProgramState& initial() const { return initial_; }

  // Text row `row` of the screen, trailing blanks removed.
  std::string Row(int row) const { return console.screen().text.row_utf8(row); }

  ScriptedDisplay display;
  Console console{display};
  ProgramState state;

 private:
  ProgramState initial_;
};

}  // namespace lobemap::testing
