/*
 * Builds the fixed conditions that the benchmarks run under. Key scripts become key lists, and the
 * display hands those keys to the program's own dialogs as if they were typed. LoadedProgram uses
 * this to go through start-up, antenna loading and parameter entry. The files from
 * WriteAntennaFiles must already be in the current directory by then.
 */
#include "bench/bench_support.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

#include "antenna/load_antennas.h"
#include "app/edit_parameters.h"
#include "app/program.h"
#include "frontend/headless/key_script.h"

namespace lobemap::bench {

std::vector<Key> KeysOf(std::string_view script) {
  std::vector<Key> keys;
  for (const ScriptEvent& event : ParseKeyScript(script)) {
    if (event.kind == ScriptEvent::Kind::kKey) keys.push_back(event.key);
  }
  return keys;
}

std::optional<Key> RepeatingKeysDisplay::next_key(bool wait) {
  // The gate is asked only at a round's first key, so a round once begun is typed to its end.
  // After a refusal closed_ stays set and the gate is not asked again.
  if (next_ == 0 && gate_ && !closed_ && !gate_()) closed_ = true;
  const std::vector<Key>& keys = closed_ ? closing_ : round_;
  if (next_ < keys.size()) {
    const Key key = keys[next_++];
    // Wrapping at once makes next_ == 0 mark the start of a round; the closing keys don't wrap, so
    // they run out.
    if (!closed_ && next_ == keys.size()) next_ = 0;
    return key;
  }
  if (wait) throw SessionEnd{SessionEnd::Reason::kKeysExhausted};
  return std::nullopt;
}

namespace {

constexpr double kRadians = 3.14159265358979323846 / 180.0;

// One line of an antenna file: the figure with two decimals and CR LF.
std::string GainLine(double gain_db) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f\r\n", gain_db);
  return text;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

void WriteAntennaFiles(const std::filesystem::path& dir) {
  // A panel: 12 dB ahead, -8 dB behind, and a main beam about 10 degrees wide vertically.
  std::string panel = "BENCH PANEL 12 dB\r\n";
  for (int n = 0; n <= 36; ++n) panel += GainLine(2.0 + 10.0 * std::cos(10.0 * n * kRadians));
  panel += "Free text the reader skips\r\nVERTICAL\r\n";
  for (int n = 0; n <= 44; ++n) {
    const double below_axis = n - 21;
    // Five rows off the axis gives 12 - 0.12 * 25 = 9 dB, hence the 10 degree width; from 17 rows
    // off, the -20 floor holds.
    panel += GainLine(std::max(-20.0, 12.0 - 0.12 * below_axis * below_axis));
  }
  panel += "\r\n";
  WriteFile(dir / kFile1, panel);

  // A directional antenna: 9 dB ahead, a deep null behind; no vertical section.
  std::string beam = "BENCH BEAM 9 dB\r\n";
  for (int n = 0; n <= 36; ++n) {
    // Halving the angle gives a single null: n = 18 is 90 degrees and -21 dB, while n = 0 and n =
    // 36 both give 9 dB.
    const double half_cos = std::cos(5.0 * n * kRadians);
    beam += GainLine(-21.0 + 30.0 * half_cos * half_cos);
  }
  WriteFile(dir / kFile2, beam);
}

LoadedProgram::LoadedProgram() : console(display) {
  StartUp(state, console, "");
  display.set_round(KeysOf(kLoadAnswers));
  LoadAntennas(state, console);
  display.set_round(KeysOf("90\n45\n\n"));
  EditParameters(state, console);
  // With an empty round, a later read that waits ends the session instead of replaying the
  // parameter answers.
  display.set_round({});
  if (state.ant1.name != "BENCH PANEL 12 dB" || state.ant2.name != "BENCH BEAM 9 dB") {
    throw std::runtime_error("the benchmark antennas did not load");
  }
}

}  // namespace lobemap::bench
