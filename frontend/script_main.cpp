// lobemap-script: the program without a window. Keys come from the command line or a file,
// the screen can be saved as PNG or text, and the run ends at F5, at an error or when the
// keys run out.

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/program.h"
#include "console/console.h"
#include "files/input_file.h"
#include "files/replacing_file.h"
#include "files/standard_stream.h"
#include "frontend/cli/command_line.h"
#include "frontend/front_end.h"
#include "frontend/headless/headless_display.h"
#include "frontend/headless/key_script.h"
#include "program/program_state.h"

namespace {

using lobemap::ScriptEvent;

constexpr const char* kProgram = "lobemap-script";

// The options, declared once: the parser and --help both come from here.
struct Options {
  std::vector<std::string> keys;
  std::vector<std::string> keys_files;
  std::string screenshot;
  std::string text;
  std::string directory;
  std::vector<std::string> words;
};

std::unique_ptr<CLI::App> DeclareOptions(Options& options) {
  auto app = lobemap::cli::MakeApp(
      kProgram,
      {"usage: lobemap-script [--keys TEXT]... [--keys-file FILE]... [--screenshot FILE.png]\n"
       "                      [--text FILE] [-C DIR] [WORD]...",
       "Runs lobemap without a window, typing the given keys.",
       "Key notation: a character types itself; {F1} to {F10}, {ENTER}, {BS}, {ESC}, {UP},\n"
       "{DOWN}, {LEFT}, {RIGHT} are keys; {{ and }} are braces; {SHOT FILE.png} and {TEXT FILE}\n"
       "save the screen when the program next asks for a key. Names ignore letter case.\n"
       "\n"
       "A closing screen (after F5) or an error screen is written to standard output, unless\n"
       "--screenshot or --text writes there.\n"
       "\n"
       "Exit status: 0 after F5 or when the keys run out, 1 after a program error, 2 for a bad\n"
       "command line or key script, 3 when a screen file could not be written.\n"});
  // One value each time: a word after it is the program's.
  app->add_option("--keys", options.keys, "keys to type (several --keys are typed in order)")
      ->type_name("TEXT")
      ->allow_extra_args(false);
  app->add_option("--keys-file", options.keys_files,
                  "keys to type from a file, after those of --keys; a line end is Enter\n"
                  "(\"-\": standard input)")
      ->type_name("FILE")
      ->allow_extra_args(false);
  app->add_option("--screenshot", options.screenshot,
                  "save the final screen as a PNG (\"-\": standard output)")
      ->type_name("FILE");
  app->add_option("--text", options.text,
                  "save the final text grid (UTF-8, one line per row;\n\"-\": standard output)")
      ->type_name("FILE");
  app->add_option("-C", options.directory,
                  "run in DIR (the file paths above stay relative to where\n"
                  "lobemap-script was started)")
      ->type_name("DIR");
  app->add_option("WORD", options.words, "the program's command-line word (BW: white grid)")
      ->type_name("");
  return app;
}

using UsageError = lobemap::cli::BadCall;

// Reads the options; returns the status to end with at once after --help or --version.
std::optional<int> ParseOptions(int argc, char** argv, Options& options) {
  const std::unique_ptr<CLI::App> app = DeclareOptions(options);
  const std::optional<int> done =
      lobemap::cli::Parse(*app, lobemap::cli::Arguments(argc, argv), std::cout);
  if (done) return done;
  for (const auto& [name, value] :
       {std::pair{"--screenshot", &options.screenshot}, std::pair{"--text", &options.text},
        std::pair{"-C", &options.directory}}) {
    if (app->count(name) > 0 && value->empty())
      throw UsageError(std::string("option ") + name + " needs a value");
  }
  for (const std::string& file : options.keys_files) {
    if (file.empty()) throw UsageError("option --keys-file needs a value");
  }
  if (lobemap::IsStandardStream(options.screenshot) && lobemap::IsStandardStream(options.text)) {
    throw UsageError("--screenshot and --text cannot both go to standard output");
  }
  return std::nullopt;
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
  if (path.empty() || lobemap::IsStandardStream(path)) return path;
  return std::filesystem::absolute(path).lexically_normal().string();
}

}  // namespace

int Run(int argc, char** argv) {
  Options options;
  std::vector<ScriptEvent> events;
  try {
    if (const std::optional<int> done = ParseOptions(argc, argv, options)) return *done;
    events = ReadScript(options);
  } catch (const UsageError& e) {
    std::cerr << kProgram << ": " << e.what() << "\n(" << kProgram << " --help)\n";
    return lobemap::cli::kExitBadCall;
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
      lobemap::RunProgram(state, console, lobemap::ProgramCommandLine(kProgram, options.words));

  std::vector<std::string> failed = display.failed_outputs();
  // A screen file for standard output goes there from memory: nothing is staged on disk.
  const auto save = [&](const std::string& path, auto bytes) {
    if (path.empty()) return;
    try {
      if (lobemap::IsStandardStream(path)) {
        errno = 0;
        const std::string b = bytes(console.screen());
        if (!std::cout.write(b.data(), static_cast<std::streamsize>(b.size())).flush()) {
          failed.push_back(lobemap::StandardOutputFailure(errno));
        }
      } else {
        lobemap::ReplaceFile(path, bytes(console.screen()));
      }
    } catch (const std::exception& e) {
      failed.push_back(e.what());
    }
  };
  save(screenshot, lobemap::ScreenPngBytes);
  save(text, lobemap::ScreenTextBytes);
  // Standard output holds the screen file alone when one goes there.
  if (!lobemap::IsStandardStream(screenshot) && !lobemap::IsStandardStream(text)) {
    lobemap::LeaveTextScreen(console);
  }
  // The closing screen, or a screen file, on standard output is one of the run's outputs too.
  errno = 0;
  if (!std::cout.flush()) {
    const std::string why = lobemap::StandardOutputFailure(errno);
    if (std::find(failed.begin(), failed.end(), why) == failed.end()) failed.push_back(why);
  }
  for (const std::string& f : failed) std::cerr << kProgram << ": " << f << "\n";
  if (!failed.empty()) return 3;
  return lobemap::ExitStatus(end);
}

int main(int argc, char** argv) {
  // A closed pipe is a write that fails, reported as such, rather than a silent death.
  std::signal(SIGPIPE, SIG_IGN);
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    std::cerr << kProgram << ": out of memory\n";
  } catch (const std::exception& e) {
    std::cerr << kProgram << ": " << e.what() << "\n";
  }
  return 1;
}
