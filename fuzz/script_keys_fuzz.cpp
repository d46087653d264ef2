// Any text as a lobemap-script key script. It must either be refused with a KeyScriptError or
// read into events that, written back in the notation, read again into the same events. The
// events then drive the headless display and the program for a bounded number of keys: the run
// must end with the keys, through F5 or in the error handler with a number of the error table.
//
// The keys may save files under any name they type; no directory separator (a slash or a
// backslash) is ever typed, so every file stays in the target's own work directory, and a
// marker's file is always one of two fixed names.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/program.h"
#include "frontend/headless/headless_display.h"
#include "frontend/headless/key_script.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/start_up_snapshot.h"
#include "model/code_page.h"

namespace {

using lobemap::Key;
using lobemap::NamedKey;
using lobemap::ScriptEvent;
using lobemap::fuzz::Fail;

constexpr std::size_t kMaxKeys = 256;
constexpr int kMaxMarkers = 2;

std::string NamedText(NamedKey k) {
  switch (k) {
    case NamedKey::kEnter:
      return "{ENTER}";
    case NamedKey::kBackspace:
      return "{BS}";
    case NamedKey::kEscape:
      return "{ESC}";
    case NamedKey::kUp:
      return "{UP}";
    case NamedKey::kDown:
      return "{DOWN}";
    case NamedKey::kLeft:
      return "{LEFT}";
    case NamedKey::kRight:
      return "{RIGHT}";
    case NamedKey::kNone:
      break;
  }
  Fail("a script event holds no key");
}

// The events written in the key notation.
std::string Notation(const std::vector<ScriptEvent>& events) {
  std::string out;
  for (const ScriptEvent& e : events) {
    switch (e.kind) {
      case ScriptEvent::Kind::kShot:
        out += "{SHOT " + e.path + "}";
        break;
      case ScriptEvent::Kind::kText:
        out += "{TEXT " + e.path + "}";
        break;
      case ScriptEvent::Kind::kKey:
        if (e.key.kind == Key::Kind::kFunction) {
          if (e.key.function < 1 || e.key.function > 10) Fail("function key %d", e.key.function);
          out += "{F" + std::to_string(e.key.function) + "}";
        } else if (e.key.kind == Key::Kind::kNamed) {
          out += NamedText(e.key.named);
        } else if (e.key.ch == '{') {
          out += "{{";
        } else if (e.key.ch == '}') {
          out += "}}";
        } else {
          // A character as its Unicode form; one that shares that form with another (code 0 is
          // shown as a blank) as its own byte, which a script may hold too.
          const std::string byte(1, static_cast<char>(e.key.ch));
          const std::string utf8 = lobemap::Cp437ToUtf8(byte);
          out += lobemap::Utf8ToCp437(utf8) == byte || e.key.ch >= 0x80 ? utf8 : byte;
        }
        break;
    }
  }
  return out;
}

void CleanWorkDirectory() {
  for (const std::string& name : lobemap::fuzz::ListDirectory()) std::remove(name.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lobemap::fuzz::EnterFuzzDirectory("script");
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  std::vector<ScriptEvent> events;
  try {
    events = lobemap::ParseKeyScript(script);
  } catch (const lobemap::KeyScriptError&) {
    return 0;
  }
  for (const ScriptEvent& e : events) {
    if (e.kind != ScriptEvent::Kind::kKey && e.path.empty()) Fail("a marker without a file name");
  }
  const std::string written = Notation(events);
  std::vector<ScriptEvent> again;
  try {
    again = lobemap::ParseKeyScript(written);
  } catch (const lobemap::KeyScriptError& e) {
    Fail("the script written back is refused: %s", e.what());
  }
  if (again != events) Fail("the script written back reads as %zu other events", again.size());

  std::vector<ScriptEvent> run;
  int markers = 0;
  for (ScriptEvent e : events) {
    if (run.size() == kMaxKeys) break;
    if (e.kind == ScriptEvent::Kind::kKey) {
      if (e.key.kind == Key::Kind::kChar && (e.key.ch == '/' || e.key.ch == '\\')) continue;
    } else {
      if (++markers > kMaxMarkers) continue;
      e.path = e.kind == ScriptEvent::Kind::kShot ? "SHOT.PNG" : "SCREEN.TXT";
    }
    run.push_back(e);
  }
#ifdef LOBEMAP_FUZZ_REPLAY
  std::ostringstream own_beeps;
  lobemap::HeadlessDisplay own_display(run, own_beeps);
  lobemap::Console own_console(own_display);
  lobemap::ProgramState own_state;
  const lobemap::ProgramEnd own_end = lobemap::RunProgram(own_state, own_console, "");
  CleanWorkDirectory();
#endif
  const lobemap::fuzz::StartUpSnapshot& start = lobemap::fuzz::StartUpSnapshot::Get();
  std::ostringstream beeps;
  lobemap::HeadlessDisplay display(run, beeps);
  lobemap::ProgramState state = start.state();
  lobemap::Console console = start.console(display);
  const lobemap::ProgramEnd end = lobemap::ContinueProgram(state, console);
  if (end == lobemap::ProgramEnd::kFailed && !lobemap::fuzz::IsTableError(state.error_number)) {
    Fail("error number %d is not in the table", state.error_number);
  }
#ifdef LOBEMAP_FUZZ_REPLAY
  if (end != own_end || state.error_number != own_state.error_number ||
      beeps.str() != own_beeps.str() ||
      console.screen().raster.pixels() != own_console.screen().raster.pixels()) {
    Fail("the session from the kept start-up ends otherwise than one that starts up itself");
  }
#endif
  CleanWorkDirectory();
  return 0;
}
