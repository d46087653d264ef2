#pragma once
// The one event type the program sees: a character, a function key or a named key.
// Front ends translate their own key codes into this.

#include <cstdint>

namespace lobemap {

// The characters that Enter, Backspace and Escape type.
inline constexpr unsigned char kEnterChar = '\r';
inline constexpr unsigned char kBackspaceChar = '\b';
inline constexpr unsigned char kEscapeChar = 0x1B;

enum class NamedKey : std::uint8_t {
  kNone,
  kEnter,
  kBackspace,
  kEscape,
  kUp,
  kDown,
  kLeft,
  kRight
};

struct Key {
  enum class Kind : std::uint8_t { kChar, kFunction, kNamed };
  Kind kind = Kind::kChar;
  unsigned char ch = 0;  // kChar: the character in code page 437
  int function = 0;      // kFunction: 1 to 10 for F1 to F10
  NamedKey named = NamedKey::kNone;

  static Key Char(unsigned char c) { return Key{Kind::kChar, c, 0, NamedKey::kNone}; }
  static Key Function(int n) { return Key{Kind::kFunction, 0, n, NamedKey::kNone}; }
  static Key Named(NamedKey k) { return Key{Kind::kNamed, 0, 0, k}; }
  bool operator==(const Key&) const = default;
};

}  // namespace lobemap
