#pragma once
// The key notation of lobemap-script: the text a script types, read into the events a headless
// run delivers one by one.
//
//   a character      types itself (UTF-8, taken as its code page 437 character)
//   {F1} ... {F10}   the function keys
//   {ENTER} {BS} {ESC} {UP} {DOWN} {LEFT} {RIGHT}   the named keys
//   {{  }}           a literal brace; a lone } types itself
//   {SHOT FILE.png}  saves the screen as a PNG when the program next asks for a key
//   {TEXT FILE}      saves the text grid the same way
//   a line end       Enter (LF, CR LF or a lone CR)
//
// Names between braces are read without regard to letter case.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/key.h"

namespace lobemap {

struct ScriptEvent {
  enum class Kind { kKey, kShot, kText };
  Kind kind = Kind::kKey;
  Key key;           // kKey
  std::string path;  // kShot, kText: the file to write, as written in the script

  static ScriptEvent Press(Key k) { return ScriptEvent{Kind::kKey, k, {}}; }
  static ScriptEvent Shot(std::string p) { return ScriptEvent{Kind::kShot, Key{}, std::move(p)}; }
  static ScriptEvent Text(std::string p) { return ScriptEvent{Kind::kText, Key{}, std::move(p)}; }
  bool operator==(const ScriptEvent&) const = default;
};

// A script that cannot be read; the message names the offending part.
class KeyScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads a whole script. Throws KeyScriptError for an unknown or unterminated {NAME}, a marker
// without a file name, or a character that has no code page 437 form.
std::vector<ScriptEvent> ParseKeyScript(std::string_view script);

}  // namespace lobemap
