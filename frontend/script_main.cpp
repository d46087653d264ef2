// lobemap-script: the program without a window. Keys come from the command line or a file,
// the screen can be saved as PNG or text, and the run ends at F5, at an error or when the
// keys run out.

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/program.h"
#include "console/console.h"
#include "console/input_file.h"
#include "console/program_state.h"
#include "frontend/front_end.h"
#include "frontend/headless/headless_display.h"
#include "frontend/headless/key_script.h"

namespace {

using lobemap::ScriptEvent;

constexpr const char* kProgram = "lobemap-script";

constexpr const char* kUsage =
    "usage: lobemap-script [--keys TEXT]... [--keys-file FILE]... [--screenshot FILE.png]\n"
    "                      [--text FILE] [-C DIR] [WORD]...\n"
    "\n"
    "Runs lobemap without a window, typing the given keys.\n"
    "\n"
    "  --keys TEXT          keys to type (several --keys are typed in order)\n"
    "  --keys-file FILE     keys to type from a file, after those of --keys; a line end is Enter\n"
    "  --screenshot FILE    save the final screen as a PNG\n"
    "  --text FILE          save the final text grid (UTF-8, one line per row)\n"
    "  -C DIR               run in DIR (the file paths above stay relative to where\n"
    "                       lobemap-script was started)\n"
    "  WORD                 the program's command-line word (BW: white grid)\n"
    "  --help               show this text\n"
    "\n"
    "Key notation: a character types itself; {F1} to {F10}, {ENTER}, {BS}, {ESC}, {UP},\n"
    "{DOWN}, {LEFT}, {RIGHT} are keys; {{ and }} are braces; {SHOT FILE.png} and {TEXT FILE}\n"
    "save the screen when the program next asks for a key. Names ignore letter case.\n"
    "\n"
    "Exit status: 0 after F5 or when the keys run out, 1 after a program error, 2 for a bad\n"
    "command line or key script, 3 when a screen file could not be written.\n";

struct Options {
  std::vector<std::string> keys;
  std::vector<std::string> keys_files;
  std::string screenshot;
  std::string text;
  std::string directory;
  std::vector<std::string> words;
};

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the options; returns false when --help was asked for.
bool ParseOptions(int argc, char** argv, Options& options) {
  bool only_words = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (only_words || arg.empty() || arg[0] != '-') {
      options.words.push_back(arg);
      continue;
    }
    if (arg == "--") {
      only_words = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") return false;
    std::string name = arg;
    std::string value;
    bool has_value = false;
    if (const std::size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      has_value = true;
    }
    std::string* single = nullptr;
    std::vector<std::string>* multiple = nullptr;
    if (name == "--keys") {
      multiple = &options.keys;
    } else if (name == "--keys-file") {
      multiple = &options.keys_files;
    } else if (name == "--screenshot") {
      single = &options.screenshot;
    } else if (name == "--text") {
      single = &options.text;
    } else if (name == "-C") {
      single = &options.directory;
    } else {
      throw UsageError("unknown option " + arg);
    }
    if (!has_value) {
      if (i + 1 >= argc) throw UsageError("option " + name + " needs a value");
      value = argv[++i];
    }
    if (value.empty() && name != "--keys") throw UsageError("option " + name + " needs a value");
    if (multiple != nullptr) {
      multiple->push_back(value);
    } else {
      *single = value;
    }
  }
  return true;
}

std::string ReadFile(const std::string& path) {
  try {
    return lobemap::ReadInputOrStdin(path);
  } catch (const lobemap::FileReadError& e) {
    throw UsageError(std::string("keys file ") + e.what());
  }
}

std::vector<ScriptEvent> ReadScript(const Options& options) {
  std::vector<ScriptEvent> events;
  auto append = [&events](std::string_view script, const std::string& source) {
    try {
      std::vector<ScriptEvent> part = lobemap::ParseKeyScript(script);
      events.insert(events.end(), part.begin(), part.end());
    } catch (const lobemap::KeyScriptError& e) {
      throw UsageError(source + ": " + e.what());
    }
  };
  for (const std::string& keys : options.keys) append(keys, "--keys");
  for (const std::string& file : options.keys_files) append(ReadFile(file), file);
  return events;
}

// Paths given on the command line or in markers name files where lobemap-script was started,
// whatever directory the program runs in.
std::string FromStartDirectory(const std::string& path) {
  if (path.empty()) return path;
  return std::filesystem::absolute(path).lexically_normal().string();
}

// The command-line text the program sees: the words as if they had been its own arguments.
std::string ProgramCommandLine(const std::vector<std::string>& words) {
  std::vector<std::string> args{kProgram};
  args.insert(args.end(), words.begin(), words.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return lobemap::CommandLineText(static_cast<int>(args.size()), argv.data());
}

}  // namespace

int Run(int argc, char** argv) {
  Options options;
  std::vector<ScriptEvent> events;
  try {
    if (!ParseOptions(argc, argv, options)) {
      std::cout << kUsage;
      return 0;
    }
    events = ReadScript(options);
  } catch (const UsageError& e) {
    std::cerr << kProgram << ": " << e.what() << "\n\n" << kUsage;
    return 2;
  }
  for (ScriptEvent& e : events) {
    if (e.kind != ScriptEvent::Kind::kKey) e.path = FromStartDirectory(e.path);
  }
  const std::string screenshot = FromStartDirectory(options.screenshot);
  const std::string text = FromStartDirectory(options.text);

  const lobemap::Font* font = lobemap::LoadScreenFont(kProgram);
  if (font == nullptr) return 1;

  if (!options.directory.empty() && ::chdir(options.directory.c_str()) != 0) {
    std::cerr << kProgram << ": cannot change to directory " << options.directory << ": "
              << std::strerror(errno) << "\n";
    return 2;
  }

  lobemap::HeadlessDisplay display(std::move(events), std::cerr);
  lobemap::ProgramState state;
  lobemap::Console console(display, *font);
  const lobemap::ProgramEnd end =
      lobemap::RunProgram(state, console, ProgramCommandLine(options.words));

  std::vector<std::string> failed = display.failed_outputs();
  try {
    if (!screenshot.empty()) lobemap::WriteScreenPng(console.screen(), screenshot);
  } catch (const std::exception& e) {
    failed.push_back(e.what());
  }
  try {
    if (!text.empty()) lobemap::WriteScreenText(console.screen(), text);
  } catch (const std::exception& e) {
    failed.push_back(e.what());
  }
  lobemap::LeaveTextScreen(console);
  // The closing screen on standard output is one of the run's outputs too.
  if (!std::cout.flush()) failed.push_back("standard output: cannot be written");
  for (const std::string& f : failed) std::cerr << kProgram << ": " << f << "\n";
  if (!failed.empty()) return 3;
  return lobemap::ExitStatus(end);
}

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    std::cerr << kProgram << ": out of memory\n";
  } catch (const std::exception& e) {
    std::cerr << kProgram << ": " << e.what() << "\n";
  }
  return 1;
}
