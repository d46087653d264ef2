#pragma once
// The random-key soak: seeded generators type long random sessions into the headless program
// in a directory of real antenna files, and every session is checked when it ends.
//
// A session is a stream of command keys (F1 to F10, the digits that stand for them, keys that
// do nothing), each command followed by answers of the kind its dialog asks for: numbers, blank
// answers, commas, letters, very long lines, file names that exist, do not exist, hold
// wildcards, bad characters or a directory part. The answers do not always land where they were
// meant to (a refused file ends a dialog early, a comma makes a prompt ask again), which is the
// point: the rest of the keys go wherever the program takes them.
//
// A session must end through F5, with the keys running out, or in the error handler with a
// number of the error table, shown on the error screen. Every file it saved must load again as
// both antennas, and no temporary file may be left in the directory.
//
// The keys never leave the soak's directory: of the two directory separators the program knows,
// a backslash is never typed and a slash only right after "sub" (as in "sub/NAME" or
// "nosub/NAME"), and a cursor key is always followed by Enter, so no edit can put a slash
// anywhere else. Every name the program is given is therefore inside the directory; RunSession
// refuses keys that break this rule.

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/program.h"
#include "console/console.h"
#include "console/key.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/scripted_display.h"

namespace lobemap::soak {

// ---------------------------------------------------------------------------------------------
// The antenna files the soak starts from.

struct AntennaFile {
  std::string name;
  std::string bytes;
};

inline std::string CrLf(std::string_view line) {
  return std::string(line) + "\r\n";
}

// A dipole-like diagram with a vertical section, a panel without one, a file whose quoted name
// holds a comma and whose values share lines, and a file in the form the program saves.
inline std::vector<AntennaFile> StartFiles() {
  std::vector<AntennaFile> files;
  {
    std::string f = CrLf("Dipole 2 dBd");
    for (int n = 0; n <= 36; ++n) f += CrLf(std::to_string(n % 18 == 9 ? -20 : 2 - (n % 9)));
    f += CrLf("free text, ignored") + CrLf("VERTICAL");
    for (int n = 0; n <= 44; ++n)
      f += CrLf(std::to_string(n == 21 ? 0 : -(n > 21 ? n - 21 : 21 - n) / 2));
    files.push_back({"DIPOLE.ANT", f});
  }
  {
    std::string f = CrLf("PANEL 12 dB");
    for (int n = 0; n <= 36; ++n) {
      const int off = n <= 18 ? n : 36 - n;
      f += CrLf(std::to_string(12 - off * 2) + "." + std::to_string(n % 10));
    }
    files.push_back({"PANEL.ANT", f});
  }
  {
    std::string f = CrLf("\"Yagi, 4 el\"");
    for (int n = 0; n <= 36; n += 4) {
      std::string line;
      for (int k = n; k < n + 4 && k <= 36; ++k)
        line += std::to_string(9 - k % 7) + (k % 2 ? " " : ",");
      f += CrLf(line);
    }
    f += CrLf("  VERTICAL  ");
    for (int n = 0; n <= 44; n += 5) f += CrLf("-3,-2,-1,0,-1");
    files.push_back({"YAGI.ANT", f});
  }
  {
    std::string f = CrLf("Saved result");
    for (int n = 0; n <= 36; ++n) f += CrLf(n % 2 ? "  10.00" : "   3.25");
    f += CrLf("") + CrLf("") + CrLf("Antenna 1:Dipole 2 dBd") + CrLf("Azimuth 1: 45 ");
    f += CrLf("Tilt deg : 0 ") + CrLf("Antenna 2:PANEL 12 dB") + CrLf("Azimuth 2: 0 ");
    f += CrLf("Spacing  : 180 ") + CrLf("Delay    : 0 ");
    files.push_back({"SAVED.ANT", f});
  }
  return files;
}

// ---------------------------------------------------------------------------------------------
// The generator.

class SessionGenerator {
 public:
  // Session `index` of the soak seeded with `seed`: the same pair always types the same keys.
  SessionGenerator(std::uint64_t seed, std::uint64_t index) {
    std::seed_seq seq{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32),
                      static_cast<std::uint32_t>(index), static_cast<std::uint32_t>(index >> 32)};
    rng_.seed(seq);
  }

  // The command-line word the session starts with.
  std::string CommandLine() {
    const int r = Below(10);
    return r == 0 ? "BW" : r == 1 ? "bw" : r == 2 ? "X" : "";
  }

  // At most `max_keys` keys of one session.
  std::vector<Key> Keys(std::size_t max_keys) {
    keys_.clear();
    // How often an answer ends the run (a bad file name, a number too large, a frequency of 0):
    // often in some sessions, seldom in others, so that some of them run long.
    static constexpr int kRisks[] = {6, 40, 300, 3000};
    risk_ = kRisks[Below(4)];
    // Some sessions quit now and then, the others run until their keys are used up.
    const int quit_weight = Below(2) == 0 ? 0 : 1 + Below(3);
    while (keys_.size() < max_keys) Command(quit_weight);
    keys_.resize(max_keys);
    return keys_;
  }

 private:
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  bool OneIn(int n) { return Below(n) == 0; }
  bool Risky() { return OneIn(risk_); }

  void Char(unsigned char c) { keys_.push_back(Key::Char(c)); }
  // Types s; '\b' is Backspace.
  void Text(std::string_view s) {
    for (char c : s) {
      if (c == '\b') {
        keys_.push_back(Key::Named(NamedKey::kBackspace));
      } else {
        Char(static_cast<unsigned char>(c));
      }
    }
  }
  void Enter() { keys_.push_back(Key::Named(NamedKey::kEnter)); }
  void Line(std::string_view s) {
    Text(s);
    Enter();
  }
  // A command key: the function key, or now and then the digit that stands for it.
  void CommandKey(int n) {
    if (n <= 9 && OneIn(5)) {
      Char(static_cast<unsigned char>('0' + n));
    } else {
      keys_.push_back(Key::Function(n));
    }
  }

  void Command(int quit_weight) {
    // Weights of F1 to F9 and of keys that do nothing.
    const int weights[] = {8, 12, 4, 12, quit_weight, 8, 6, 10, 5, 6};
    int total = 0;
    for (int w : weights) total += w;
    int r = Below(total);
    int pick = 0;
    while (r >= weights[pick]) r -= weights[pick++];
    switch (pick + 1) {
      case 1:
        CommandKey(1);
        for (int i = 0; i < 3; ++i) Line(ParameterAnswer(i == 2));
        break;
      case 4:
        CommandKey(4);
        Line(LoadName());
        Line(NumberAnswer());
        Line(NumberAnswer());
        Line(LoadName());
        Line(NumberAnswer());
        break;
      case 6:
        CommandKey(6);
        Line(SaveName());
        Line(Description());
        break;
      case 9:
        CommandKey(9);
        Line(NumberAnswer());
        break;
      case 10:
        Noise();
        break;
      default:
        CommandKey(pick + 1);
        break;
    }
    if (OneIn(25)) Line(RandomText(1 + Below(12)));  // an answer nobody asked for
  }

  // Keys the command loop drops: F10, letters, cursor keys (each followed by Enter), Escape.
  void Noise() {
    switch (Below(5)) {
      case 0:
        keys_.push_back(Key::Function(10));
        break;
      case 1:
        Char(static_cast<unsigned char>('a' + Below(26)));
        break;
      case 2:
        keys_.push_back(
            Key::Named(static_cast<NamedKey>(static_cast<int>(NamedKey::kUp) + Below(4))));
        Enter();
        break;
      case 3:
        keys_.push_back(Key::Named(NamedKey::kEscape));
        break;
      default:
        keys_.push_back(Key::Named(NamedKey::kBackspace));
        break;
    }
  }

  // Printable characters and code page 437 ones above 127, never a directory separator.
  std::string RandomText(int length) {
    std::string s;
    for (int i = 0; i < length; ++i) {
      unsigned char c = OneIn(8) ? static_cast<unsigned char>(128 + Below(127))
                                 : static_cast<unsigned char>(' ' + Below(95));
      if (c == '/' || c == '\\') c = '#';
      s.push_back(static_cast<char>(c));
    }
    return s;
  }

  // Letters and digits only: a name that may or may not exist, but is a valid one.
  std::string PlainName(int length) {
    static constexpr char kChars[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-";
    std::string s;
    for (int i = 0; i < length; ++i)
      s.push_back(kChars[Below(static_cast<int>(sizeof kChars) - 1)]);
    return s;
  }

  std::string Number() {
    switch (Below(8)) {
      case 0:
        return std::to_string(Below(10));
      case 1:
      case 2:
        return std::to_string(Below(361));
      case 3:
        return std::to_string(Below(361)) + "." + std::to_string(Below(100));
      case 4:
        return "-" + std::to_string(Below(400));
      case 5:
        return std::to_string(Below(20)) + (OneIn(2) ? "E" : "e") + std::to_string(Below(6) - 3);
      case 6:
        return "." + std::to_string(Below(1000));
      default:
        return std::to_string(Below(1000) - 500) + ".5";
    }
  }

  // An answer to a numeric prompt: mostly a number, sometimes anything.
  std::string NumberAnswer() {
    switch (Below(24)) {
      case 0:
        return "";
      case 1:
        return Number() + "," + Number();  // two items: asked again
      case 2:
        return "abc";
      case 3:
        return Number() + "x";  // not a number: asked again
      case 4:
        return "  " + Number() + "  ";
      case 5:
        if (!Risky()) return Number();
        return OneIn(2) ? "1E39" : "-1e400";  // too large for a single, a double
      case 6:  // a very long line: leading zeros, or (risky) a number beyond every range
        return std::string(static_cast<std::size_t>(100 + Below(500)), Risky() ? '9' : '0') +
               Number();
      case 7:
        return RandomText(100 + Below(400));
      case 8:
        return "1D2";
      case 9:
        return "\"" + Number() + "\"";
      case 10:
        return Number() + "\b\b" + Number();  // edited with backspace
      default:
        return Number();
    }
  }

  // An answer at the parameter form, where an empty answer keeps the value. The frequency is
  // rarely made 0 (which ends the run with a division by zero), so sessions stay long.
  std::string ParameterAnswer(bool frequency) {
    const int r = Below(10);
    if (r < 3) return "";
    if (frequency && !Risky()) return std::to_string(1 + Below(2000));
    return NumberAnswer();
  }

  std::string KnownName() {
    static constexpr const char* kNames[] = {"DIPOLE", "PANEL", "YAGI", "SAVED",
                                             "RESULT", "PLOT",  "OUT"};
    std::string name = kNames[OneIn(4) ? Below(7) : Below(4)];  // mostly one of the start files
    if (OneIn(3)) {
      for (char& c : name) c = static_cast<char>(c - 'A' + 'a');
    }
    if (OneIn(3)) name += OneIn(2) ? ".ANT" : ".ant";
    return name;
  }

  std::string LoadName() {
    if (Risky()) return RiskyName();
    switch (Below(16)) {
      case 0:
        return "";
      case 1:
        return "NOFILE";
      case 2:
        return OneIn(2) ? "*.ANT" : "D?POLE";
      case 3:
        return OneIn(2) ? "sub/DIPOLE" : "nosub/PANEL.ANT";
      case 4:
        return OneIn(2) ? "LONGERNAME" : "DIPOLE.ANTENNA";
      case 5:
        return PlainName(1 + Below(12));
      default:
        return KnownName();
    }
  }

  // Names that the file services refuse with an error.
  std::string RiskyName() {
    static constexpr const char* kBad[] = {"A+B",   "X;Y",      "a<b", "[Q]", "x|y",
                                           "\"Q\"", "C:DIPOLE", "e=1", "a>b", "\x01X"};
    switch (Below(4)) {
      case 0:
        return RandomText(1 + Below(12));
      case 1:
        return "nosub/X";
      default:
        return kBad[Below(10)];
    }
  }

  std::string SaveName() {
    if (Risky()) return RiskyName();
    switch (Below(14)) {
      case 0:
      case 1:
        return "";
      case 2:
        return "sub/SAVED" + std::to_string(Below(3));
      case 3:
        return "VERYLONGNAME" + std::to_string(Below(3));
      case 4:
        return OneIn(2) ? "OUT.TXT" : "*.ANT";
      case 5: {
        // One of a few more names, so that the directory stays small over a long soak.
        std::string name = "SAVE" + std::to_string(Below(24));
        if (OneIn(2)) name[0] = 's';
        return name;
      }
      default:
        return KnownName();
    }
  }

  std::string Description() {
    switch (Below(6)) {
      case 0:
        return "";
      case 1:
        return "Array, " + Number() + " deg";
      case 2:
        return RandomText(200 + Below(300));
      case 3:
        return "\"quoted" + (OneIn(2) ? std::string("\"") : std::string());
      default:
        return RandomText(1 + Below(30));
    }
  }

  std::mt19937_64 rng_;
  std::vector<Key> keys_;
  int risk_ = 40;
};

// ---------------------------------------------------------------------------------------------
// Running and checking sessions.

inline bool IsCharKey(const Key& k, char c) {
  return k.kind == Key::Kind::kChar && k.ch == static_cast<unsigned char>(c);
}
inline bool IsCursorKey(const Key& k) {
  return k.kind == Key::Kind::kNamed && (k.named == NamedKey::kUp || k.named == NamedKey::kDown ||
                                         k.named == NamedKey::kLeft || k.named == NamedKey::kRight);
}

// "" when the keys keep every name inside the soak's directory (the rule at the top of this
// file), otherwise the first key that breaks the rule.
inline std::string OutsideKey(const std::vector<Key>& keys) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (IsCharKey(keys[i], '\\')) return "a backslash at key " + std::to_string(i);
    if (IsCharKey(keys[i], '/') && (i < 3 || !IsCharKey(keys[i - 3], 's') ||
                                    !IsCharKey(keys[i - 2], 'u') || !IsCharKey(keys[i - 1], 'b'))) {
      return "a slash not after \"sub\" at key " + std::to_string(i);
    }
    if (IsCursorKey(keys[i]) && i + 1 < keys.size() &&
        keys[i + 1] != Key::Named(NamedKey::kEnter)) {
      return "a cursor key not followed by Enter at key " + std::to_string(i);
    }
  }
  return "";
}

struct Totals {
  std::uint64_t sessions = 0;
  std::uint64_t keys = 0;
  std::uint64_t closed = 0;     // ended through F5
  std::uint64_t exhausted = 0;  // the keys ran out
  std::uint64_t failed = 0;     // the error handler
  std::uint64_t saved_files = 0;
  std::uint64_t beeps = 0;
  std::map<int, std::uint64_t> errors;  // error number -> sessions
};

// A directory of its own holding the start files and an empty subdirectory "sub"; the soak runs
// in it and removes it at the end.
class SoakDirectory {
 public:
  SoakDirectory() {
    char* old = getcwd(nullptr, 0);
    if (old == nullptr) fuzz::Fail("no current directory");
    previous_ = old;
    std::free(old);
    path_ = fuzz::EnterWorkDirectory("soak");
    for (const AntennaFile& f : StartFiles()) fuzz::WriteFile(f.name, f.bytes);
    if (mkdir("sub", 0755) != 0 || mkdir(".check", 0755) != 0)
      fuzz::Fail("cannot make subdirectories");
  }
  SoakDirectory(const SoakDirectory&) = delete;
  SoakDirectory& operator=(const SoakDirectory&) = delete;
  ~SoakDirectory() {
    if (chdir(previous_.c_str()) != 0) return;
    if (!keep) fuzz::RemoveTree(path_);
  }
  const std::string& path() const { return path_; }
  bool keep = false;

 private:
  fuzz::ThrowawayOutput throwaway_;
  std::string previous_;
  std::string path_;
};

// The regular files of the soak directory and of sub/, with their contents.
inline std::map<std::string, std::string> Snapshot() {
  std::map<std::string, std::string> files;
  for (const char* dir : {".", "sub"}) {
    for (const std::string& name : fuzz::ListDirectory(dir)) {
      const std::string p = std::string(dir) + "/" + name;
      struct stat st {};
      if (lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode)) files[p] = fuzz::ReadFile(p);
    }
  }
  return files;
}

// The file channel writes a file under a hidden name beside the real one, ".NAME.XXXXXX", and
// renames it when it is complete; a saved name itself never has a six-character extension.
inline bool IsTemporaryName(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return name.size() > 1 && name[0] == '.' && dot != 0 && name.size() - dot == 7;
}

// "" when a saved file loads again as both antennas; otherwise what went wrong. Runs in the
// directory .check, so the soak's own files are not disturbed.
inline std::string CheckLoadsAgain(const std::string& bytes) {
  if (chdir(".check") != 0) fuzz::Fail("cannot enter .check");
  fuzz::WriteFile("RELOAD.ANT", bytes);
  ProgramState state;
  testing::ScriptedDisplay display;
  display.press(4).type("RELOAD\n0\n0\nRELOAD\n0\n").press(5);
  Console console(display);
  const ProgramEnd end = RunProgram(state, console, "");
  std::remove("RELOAD.ANT");
  if (chdir("..") != 0) fuzz::Fail("cannot leave .check");
  if (end == ProgramEnd::kFailed)
    return "loading it ends in error " + std::to_string(state.error_number);
  if (end != ProgramEnd::kClosed) return "loading it does not reach F5";
  if (display.beeps != 0) return "loading it beeps";
  return "";
}

using Files = std::map<std::string, std::string>;  // path -> contents

inline void Add(std::string& problems, const std::string& problem) {
  if (!problem.empty()) problems += (problems.empty() ? "" : "; ") + problem;
}

// How a session ended: "" when through F5 (on the closing text screen), with the keys used up,
// or in the error handler with a number of the table shown on its screen.
inline std::string CheckEnd(ProgramEnd end, const ProgramState& state, const Console& console,
                            std::size_t keys_left, Totals& totals) {
  switch (end) {
    case ProgramEnd::kClosed:
      ++totals.closed;
      if (console.mode() != ScreenMode::kText) return "F5 left the graphics screen showing";
      return "";
    case ProgramEnd::kKeysExhausted:
      ++totals.exhausted;
      if (keys_left != 0) return "the session stopped with keys left";
      return "";
    case ProgramEnd::kFailed:
      break;
  }
  ++totals.failed;
  const int number = state.error_number;
  ++totals.errors[number];
  if (!fuzz::IsTableError(number))
    return "error number " + std::to_string(number) + " is not in the table";
  const TextGrid& text = console.screen().text;
  if (number == 5) {
    for (int row = 1; row <= text.rows(); ++row) {
      if (text.row_utf8(row).find("VGA required!") != std::string::npos) return "";
    }
    return "error 5 does not show \"VGA required!\"";
  }
  const std::string want = "Error occured:  " + std::to_string(number);
  if (console.mode() != ScreenMode::kText || text.row_utf8(1) != want) {
    return "the error screen does not show \"" + want + "\"";
  }
  return "";
}

// What a session did to the files: "" when every file it wrote loads again, none is left
// under a temporary name and none has gone.
inline std::string CheckFiles(const Files& before, const Files& after, Totals& totals) {
  std::string problems;
  for (const auto& [path, bytes] : after) {
    const auto old = before.find(path);
    if (old != before.end() && old->second == bytes) continue;
    if (IsTemporaryName(path.substr(path.rfind('/') + 1))) {
      Add(problems, "temporary file " + path + " left behind");
      continue;
    }
    ++totals.saved_files;
    if (const std::string why = CheckLoadsAgain(bytes); !why.empty()) {
      Add(problems, "saved file " + path + ": " + why);
    }
  }
  for (const auto& [path, bytes] : before) {
    if (after.count(path) == 0) Add(problems, "file " + path + " is gone");
  }
  return problems;
}

// Runs one session in the current directory (a SoakDirectory) and checks it. Returns "" when
// the session was sound, or what was wrong with it.
inline std::string RunSession(const std::vector<Key>& keys, std::string_view command_line,
                              Totals& totals) {
  if (const std::string outside = OutsideKey(keys); !outside.empty()) {
    fuzz::Fail("keys that could lead outside the soak's directory: %s", outside.c_str());
  }
  const Files before = Snapshot();
  ProgramState state;
  testing::ScriptedDisplay display;
  display.keys.assign(keys.begin(), keys.end());
  Console console(display);
  const ProgramEnd end = RunProgram(state, console, command_line);

  ++totals.sessions;
  totals.keys += keys.size() - display.keys.size();
  totals.beeps += static_cast<std::uint64_t>(display.beeps);
  std::string problems = CheckEnd(end, state, console, display.keys.size(), totals);
  Add(problems, CheckFiles(before, Snapshot(), totals));
  return problems;
}

}  // namespace lobemap::soak
