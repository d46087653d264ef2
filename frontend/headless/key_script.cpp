#include "frontend/headless/key_script.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include "frontend/typed_text.h"
#include "model/text_functions.h"

namespace lobemap {
namespace {

struct NamedEntry {
  std::string_view name;
  NamedKey key;
};

constexpr std::array<NamedEntry, 7> kNamedKeys{{
    {"ENTER", NamedKey::kEnter},
    {"BS", NamedKey::kBackspace},
    {"ESC", NamedKey::kEscape},
    {"UP", NamedKey::kUp},
    {"DOWN", NamedKey::kDown},
    {"LEFT", NamedKey::kLeft},
    {"RIGHT", NamedKey::kRight},
}};

// 1 to 10 for "F1" to "F10" (already in upper case), 0 for anything else.
int FunctionNumber(std::string_view name) {
  if (name.size() < 2 || name.size() > 3 || name[0] != 'F') return 0;
  int n = 0;
  for (char c : name.substr(1)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  if (name[1] == '0') return 0;  // no "F01"
  return n >= 1 && n <= 10 ? n : 0;
}

// The event a {NAME} or {NAME ARGUMENT} stands for.
ScriptEvent BracedEvent(std::string_view inside) {
  std::string_view word = inside;
  std::string argument;
  const std::size_t blank = inside.find(' ');
  if (blank != std::string_view::npos) {
    word = inside.substr(0, blank);
    argument = Trim(inside.substr(blank));
  }
  const std::string upper = Upper(word);
  if (upper == "SHOT" || upper == "TEXT") {
    if (argument.empty()) {
      throw KeyScriptError("{" + upper + "} needs a file name, as in {" + upper + " FILE}");
    }
    return upper == "SHOT" ? ScriptEvent::Shot(argument) : ScriptEvent::Text(argument);
  }
  if (blank == std::string_view::npos) {
    if (int n = FunctionNumber(upper); n != 0) return ScriptEvent::Press(Key::Function(n));
    for (const NamedEntry& e : kNamedKeys) {
      if (upper == e.name) return ScriptEvent::Press(Key::Named(e.key));
    }
  }
  throw KeyScriptError("unknown key name {" + std::string(inside) + "}");
}

// Each reader takes what stands at `i` in the script, adds its events and returns where the
// script goes on.

// A line end (CR, LF or CR LF) is the Enter key.
std::size_t ReadLineEnd(std::string_view script, std::size_t i, std::vector<ScriptEvent>& events) {
  events.push_back(ScriptEvent::Press(Key::Named(NamedKey::kEnter)));
  return i + ((script[i] == '\r' && i + 1 < script.size() && script[i + 1] == '\n') ? 2 : 1);
}

// "{{" is a brace typed; otherwise a {NAME} up to its closing brace on the same line.
std::size_t ReadBraced(std::string_view script, std::size_t i, std::vector<ScriptEvent>& events) {
  if (i + 1 < script.size() && script[i + 1] == '{') {
    events.push_back(ScriptEvent::Press(Key::Char('{')));
    return i + 2;
  }
  const std::size_t close = script.find('}', i + 1);
  const std::size_t line_end = script.find_first_of("\r\n", i + 1);
  if (close == std::string_view::npos || line_end < close) {
    std::string_view rest = script.substr(i, std::min(line_end, script.size()) - i);
    throw KeyScriptError("unterminated key name " + std::string(rest));
  }
  events.push_back(BracedEvent(script.substr(i + 1, close - i - 1)));
  return close + 1;
}

// A closing brace typed, written "}" or "}}".
std::size_t ReadClosingBrace(std::string_view script, std::size_t i,
                             std::vector<ScriptEvent>& events) {
  events.push_back(ScriptEvent::Press(Key::Char('}')));
  return i + ((i + 1 < script.size() && script[i + 1] == '}') ? 2 : 1);
}

// Plain text up to the next brace or line end, each character a key of code page 437.
std::size_t ReadPlainText(std::string_view script, std::size_t i,
                          std::vector<ScriptEvent>& events) {
  const std::size_t stop = std::min(script.find_first_of("{}\r\n", i), script.size());
  for (const TypedChar& typed : TypedCharacters(script.substr(i, stop - i))) {
    if (!typed.cp437) {
      throw KeyScriptError("the character " + std::string(typed.utf8) +
                           " cannot be typed (it has no code page 437 form)");
    }
    events.push_back(ScriptEvent::Press(Key::Char(*typed.cp437)));
  }
  return stop;
}

}  // namespace

std::vector<ScriptEvent> ParseKeyScript(std::string_view script) {
  std::vector<ScriptEvent> events;
  std::size_t i = 0;
  while (i < script.size()) {
    const char c = script[i];
    if (c == '\r' || c == '\n') {
      i = ReadLineEnd(script, i, events);
    } else if (c == '{') {
      i = ReadBraced(script, i, events);
    } else if (c == '}') {
      i = ReadClosingBrace(script, i, events);
    } else {
      i = ReadPlainText(script, i, events);
    }
  }
  return events;
}

}  // namespace lobemap
