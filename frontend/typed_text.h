#pragma once
// Typed text arrives as UTF-8 in both front ends; the program takes code page 437 characters.
// This splits the text into its characters and gives each its code page 437 form.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/code_page.h"

namespace lobemap {

struct TypedChar {
  std::string_view utf8;               // the character as typed
  std::optional<unsigned char> cp437;  // none where code page 437 has no such character
};

// Bytes that do not form UTF-8 stand for themselves as code page 437 characters.
inline std::vector<TypedChar> TypedCharacters(std::string_view utf8) {
  std::vector<TypedChar> chars;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    std::size_t n = lead < 0x80           ? 1
                    : (lead >> 5) == 0x6  ? 2
                    : (lead >> 4) == 0xE  ? 3
                    : (lead >> 3) == 0x1E ? 4
                                          : 1;
    if (i + n > utf8.size()) n = 1;
    for (std::size_t k = 1; k < n; ++k) {
      if ((static_cast<unsigned char>(utf8[i + k]) & 0xC0) != 0x80) n = 1;
    }
    const std::string_view piece = utf8.substr(i, n);
    const std::string converted = Utf8ToCp437(piece);
    TypedChar typed{piece, std::nullopt};
    if (converted.size() == 1 && (converted[0] != '?' || piece == "?")) {
      typed.cp437 = static_cast<unsigned char>(converted[0]);
    }
    chars.push_back(typed);
    i += n;
  }
  return chars;
}

}  // namespace lobemap
