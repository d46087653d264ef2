#pragma once
// Bytes as key presses, for the keyboard fuzz target: most bytes are themselves as characters;
// a few stand for Enter, Backspace, Escape, the cursor keys and the function keys.

#include <cstddef>
#include <cstdint>
#include <deque>

#include "console/key.h"

namespace lobemap::fuzz {

inline Key KeyFromByte(std::uint8_t b) {
  switch (b) {
    case '\n':
    case '\r':
      return Key::Named(NamedKey::kEnter);
    case 0x08:
    case 0x7F:
      return Key::Named(NamedKey::kBackspace);
    case 0x1B:
      return Key::Named(NamedKey::kEscape);
    case 0xFA:
      return Key::Named(NamedKey::kUp);
    case 0xFB:
      return Key::Named(NamedKey::kDown);
    case 0xFC:
      return Key::Named(NamedKey::kLeft);
    case 0xFD:
      return Key::Named(NamedKey::kRight);
    default:
      break;
  }
  if (b >= 0xF0 && b <= 0xF9) return Key::Function(b - 0xF0 + 1);  // F1 to F10
  return Key::Char(b);
}

inline void AppendKeys(std::deque<Key>& keys, const std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) keys.push_back(KeyFromByte(data[i]));
}

}  // namespace lobemap::fuzz
