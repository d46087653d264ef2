#pragma once
// A display for tests: keys come from a queue the test fills, beeps are counted, and when the
// queue is empty and a key is asked for the session ends as a script's would.

#include <deque>
#include <optional>
#include <string_view>

#include "console/console.h"
#include "console/display.h"

namespace lobemap::testing {

class ScriptedDisplay : public Display {
 public:
  explicit ScriptedDisplay(bool graphics = true) : graphics_(graphics) {}

  bool has_graphics() const override { return graphics_; }
  void present(const Screen&) override { ++presents; }
  std::optional<Key> next_key(bool) override {
    if (keys.empty()) throw SessionEnd{SessionEnd::Reason::kKeysExhausted};
    Key k = keys.front();
    keys.pop_front();
    return k;
  }
  void beep() override { ++beeps; }

  // Types text: each character itself, '\n' as Enter, '\b' as Backspace.
  ScriptedDisplay& type(std::string_view text) {
    for (char c : text) {
      if (c == '\n') {
        keys.push_back(Key::Named(NamedKey::kEnter));
      } else if (c == '\b') {
        keys.push_back(Key::Named(NamedKey::kBackspace));
      } else {
        keys.push_back(Key::Char(static_cast<unsigned char>(c)));
      }
    }
    return *this;
  }
  ScriptedDisplay& press(int function_key) {
    keys.push_back(Key::Function(function_key));
    return *this;
  }
  ScriptedDisplay& press(NamedKey k) {
    keys.push_back(Key::Named(k));
    return *this;
  }

  std::deque<Key> keys;
  int beeps = 0;
  int presents = 0;

 private:
  bool graphics_;
};

}  // namespace lobemap::testing
