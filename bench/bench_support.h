#pragma once
// What the benchmarks share: a display that presents nothing and types the same answers
// round after round, the two antenna files of a working directory, and a program state with
// both antennas loaded through the real F4 dialog.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/display.h"
#include "console/key.h"
#include "program/program_state.h"

namespace lobemap::bench {

// The keys of a key script in lobemap-script's notation ("{F4}A\n45\n"): a line end is Enter.
std::vector<Key> KeysOf(std::string_view script);

// A headless display for timing: presenting is free, a beep does nothing, and the keys given
// are typed again and again, so an action that reads them can run any number of times with
// the same answers. With a gate set, the gate is asked before every round; once it answers
// false the closing keys are typed instead, and after them the keys run out (SessionEnd).
class RepeatingKeysDisplay : public Display {
 public:
  explicit RepeatingKeysDisplay(std::vector<Key> round = {}) : round_(std::move(round)) {}

  void set_round(std::vector<Key> round) {
    round_ = std::move(round);
    next_ = 0;
  }
  void set_gate(std::function<bool()> gate, std::vector<Key> closing) {
    gate_ = std::move(gate);
    closing_ = std::move(closing);
    next_ = 0;
    closed_ = false;
  }

  bool has_graphics() const override { return true; }
  void present(const Screen&) override {}
  std::optional<Key> next_key(bool wait) override;
  void beep() override {}

 private:
  std::vector<Key> round_;
  std::size_t next_ = 0;
  std::function<bool()> gate_;
  std::vector<Key> closing_;
  bool closed_ = false;
};

// The two antenna files every benchmark reads: A.ANT, a panel with a vertical section of 45
// samples, and B.ANT, a directional antenna without one.
inline constexpr std::string_view kFile1 = "A.ANT";
inline constexpr std::string_view kFile2 = "B.ANT";
void WriteAntennaFiles(const std::filesystem::path& dir);

// The F4 answers that load both files: A.ANT at 45 degrees tilted by 3, B.ANT at 90.
inline constexpr std::string_view kLoadAnswers = "A\n45\n3\nB\n90\n";

// The program as a user leaves it after start-up, F4 with both files and F1 (spacing 90,
// antenna 2's phase 45): the polar frame on the screen, the raster headless. The files are
// read from the current directory.
struct LoadedProgram {
  LoadedProgram();
  RepeatingKeysDisplay display;
  ProgramState state;
  Console console;
};

// Runs `action` once per iteration, on a screen that keeps what the runs before drew, as
// repeated key presses would.
template <class Action>
void RunEachIteration(benchmark::State& bench, Action action) {
  for (auto _ : bench) {
    action();
    benchmark::ClobberMemory();
  }
}

}  // namespace lobemap::bench
