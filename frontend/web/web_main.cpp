// lobemap in a web page: the program runs in the in-memory folder the page fills with the
// user's files; the page's address may carry the program's command-line words
// (lobemap.html?BW).

#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/program.h"
#include "console/console.h"
#include "engine/f4_name.h"
#include "engine/pattern_convert.h"
#include "files/file_channel.h"
#include "frontend/front_end.h"
#include "frontend/web/web_display.h"
#include "model/program_error.h"
#include "program/program_state.h"

// The end of the run: its exit status, and after an error its number and what it means.
EM_JS(void, lobemap_page_ended, (int status, int error_number, const char* meaning),
      { lobemapPage.ended(status, error_number, UTF8ToString(meaning)); });

namespace {
std::string convert_notes;  // of the last conversion
}  // namespace

extern "C" {

// The name an uploaded file is kept under in the program's folder: the short name the
// program would create it under (8.3); empty for a name the program could never type or open,
// or that F4 could never load (lobemap_web_name_problem says why). The result stays valid
// until the next call.
EMSCRIPTEN_KEEPALIVE const char* lobemap_web_file_name(const char* name) {
  static std::string result;
  result.clear();
  const std::string typed = name;
  for (char c : typed) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80 || c == '*' || c == '?' || c == '/' || c == '\\') return "";
  }
  if (typed.empty() || typed.front() == '.') return "";
  const std::string short_name = lobemap::ShortFileName(typed);
  try {
    lobemap::FileExists(short_name);  // raises the program's error for a name it refuses
  } catch (const lobemap::ProgramError&) {
    return "";
  }
  if (!lobemap::engine::F4NameProblem(short_name).empty()) return "";
  result = short_name;
  return result.c_str();
}

// Why F4 could never load a file added under `name`, in a few words ("it holds more than one
// point"); empty where nothing more specific than the program's name rules is known.
EMSCRIPTEN_KEEPALIVE const char* lobemap_web_name_problem(const char* name) {
  static std::string result;
  result = lobemap::engine::F4NameProblem(lobemap::ShortFileName(name));
  return result.c_str();
}

// An uploaded planning-tool pattern (.msi, .pln) as the antenna file lobemap-convert writes
// of it; empty when it cannot be converted. lobemap_web_convert_notes then gives why, or the
// conversion's warnings, a line each. The results stay valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* lobemap_web_convert(const char* name, const char* bytes,
                                                     int size) {
  static std::string result;
  result.clear();
  convert_notes.clear();
  std::vector<std::string> warnings;
  try {
    result = lobemap::engine::AntennaFileFromPattern(
        std::string_view(bytes, static_cast<std::size_t>(size)), name, {}, warnings);
  } catch (const std::exception& e) {
    convert_notes = e.what();
    return "";
  }
  for (const std::string& w : warnings) convert_notes += w + "\n";
  return result.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* lobemap_web_convert_notes() {
  return convert_notes.c_str();
}

// The name lobemap-convert gives the antenna file of a pattern whose name's stem is `stem`
// (PANEL65-18-4DT -> PANEL6~1.ANT), past the names in `taken` (capitals, a line each).
EMSCRIPTEN_KEEPALIVE const char* lobemap_web_antenna_name(const char* stem, const char* taken) {
  static std::string result;
  const std::string list = std::string("\n") + taken + "\n";
  result = lobemap::engine::ShortName(stem, ".ANT", [&](const std::string& n) {
    return list.find("\n" + n + "\n") != std::string::npos;
  });
  return result.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
  const lobemap::Font* font = lobemap::LoadScreenFont("lobemap");
  if (font == nullptr) {
    lobemap_page_ended(1, 0, "");
    return 1;
  }
  if (::chdir(lobemap::kWebFolder) != 0) {
    std::fprintf(stderr, "lobemap: no folder %s: %s\n", lobemap::kWebFolder, std::strerror(errno));
    lobemap_page_ended(1, 0, "");
    return 1;
  }
  // emscripten starts a program with the mask 0777, which would leave the files it creates
  // unreadable; the usual mask of a user's shell instead.
  ::umask(022);
  lobemap::WebDisplay display;
  lobemap::ProgramState state;
  lobemap::Console console(display, *font);
  const lobemap::ProgramEnd end =
      lobemap::RunProgram(state, console, lobemap::CommandLineText(argc, argv));
  display.present(console.screen());
  const int error = end == lobemap::ProgramEnd::kFailed ? state.error_number : 0;
  lobemap_page_ended(lobemap::ExitStatus(end), error, lobemap::ErrorMeaning(error).c_str());
  return lobemap::ExitStatus(end);
}
