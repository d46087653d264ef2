#pragma once
// The keyboard buffer: the texts bound to the function keys, and the rest of a bound text
// still to be delivered one character at a time.

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "console/key.h"

namespace lobemap {

class KeyBuffer {
 public:
  static constexpr int kFunctionKeys = 10;
  // The longest text a function key holds; a longer one is cut.
  static constexpr std::size_t kBindingLength = 15;

  // Binds F1 to F10; another key number is error 5. An empty text unbinds the key.
  void Bind(int n, std::string_view text);

  // The next character of a bound text being delivered, if any.
  std::optional<unsigned char> TakePending();
  // What a poll of the keyboard returns for a key: a character as itself, Enter, Backspace
  // and Escape as their characters, cursor keys and unbound function keys as a zero byte and
  // the key's scan code; a bound function key delivers its text from its first character.
  std::string PollText(const Key& key);
  // The character a key types into an entry, if any: a bound function key queues its text
  // and types nothing itself; cursor keys and unbound function keys type nothing.
  std::optional<unsigned char> EntryChar(const Key& key);

 private:
  const std::string* binding(int n) const;

  std::array<std::string, kFunctionKeys> bindings_;
  std::deque<unsigned char> pending_;
};

}  // namespace lobemap
