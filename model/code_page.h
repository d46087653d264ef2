#pragma once
// Code page 437, the character set of the screen and of the program's texts.

#include <string>
#include <string_view>

namespace lobemap {

// The Unicode code point of a code page 437 character.
char32_t Cp437ToUnicode(unsigned char ch);
// The code page 437 character of a code point, or '?' where it has none.
unsigned char UnicodeToCp437(char32_t cp);
std::string Cp437ToUtf8(std::string_view cp437);
// Decodes UTF-8 into code page 437; bytes that are not valid UTF-8 are taken as code page 437.
std::string Utf8ToCp437(std::string_view utf8);
// Decodes one UTF-8 sequence at s[i]; returns its length, or 0 when it is not valid UTF-8
// (overlong forms, surrogates and code points above U+10FFFF included).
std::size_t DecodeUtf8(std::string_view s, std::size_t i, char32_t& cp);

}  // namespace lobemap
