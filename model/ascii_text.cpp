#include "model/ascii_text.h"

#include <array>
#include <cstdint>

#include "model/code_page.h"

namespace lobemap {
namespace {

// Windows-1252 at 0x80 to 0x9F (0 where it has no character).
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The Latin-1 letters and signs from U+00A0, in ASCII.
constexpr std::array<const char*, 96> kLatin1 = {
    " ",   "!",   "c", "L", "?", "Y", "|",  "S", "\"", "(c)", "a", "<<", "-",   "-",   "(R)", "-",
    "deg", "+/-", "2", "3", "'", "u", "P",  ".", ",",  "1",   "o", ">>", "1/4", "1/2", "3/4", "?",
    "A",   "A",   "A", "A", "A", "A", "AE", "C", "E",  "E",   "E", "E",  "I",   "I",   "I",   "I",
    "D",   "N",   "O", "O", "O", "O", "O",  "x", "O",  "U",   "U", "U",  "U",   "Y",   "TH",  "ss",
    "a",   "a",   "a", "a", "a", "a", "ae", "c", "e",  "e",   "e", "e",  "i",   "i",   "i",   "i",
    "d",   "n",   "o", "o", "o", "o", "o",  "/", "o",  "u",   "u", "u",  "u",   "y",   "th",  "y"};

struct Spelled {
  char32_t cp;
  const char* ascii;
};
constexpr Spelled kOthers[] = {
    {0x2018, "'"},   {0x2019, "'"},   {0x201A, ","},  {0x201C, "\""}, {0x201D, "\""},
    {0x201E, "\""},  {0x2013, "-"},   {0x2014, "-"},  {0x2212, "-"},  {0x2026, "..."},
    {0x2022, "*"},   {0x20AC, "EUR"}, {0x2122, "TM"}, {0x00B5, "u"},  {0x03BC, "u"},
    {0x2126, "Ohm"}, {0x03A9, "Ohm"}, {0x0160, "S"},  {0x0161, "s"},  {0x017D, "Z"},
    {0x017E, "z"},   {0x0152, "OE"},  {0x0153, "oe"}, {0x0178, "Y"},  {0x0192, "f"},
    {0x2039, "<"},   {0x203A, ">"},   {0x02C6, "^"},  {0x02DC, "~"},  {0x2030, "o/oo"},
    {0x2020, "+"},   {0x2021, "+"},   {0x00A0, " "},  {0x2009, " "},  {0x202F, " "},
};

const char* AsciiOf(char32_t cp) {
  for (const Spelled& s : kOthers) {
    if (s.cp == cp) return s.ascii;
  }
  if (cp >= 0xA0 && cp < 0x100) return kLatin1[cp - 0xA0];
  return "?";
}

// The ASCII spelling of the character at `i`: a byte of ASCII, else a character of UTF-8, else a
// byte of Windows-1252; `len` is set to its length in bytes. Controls are blanks.
std::string_view SpellingAt(std::string_view bytes, std::size_t i, std::size_t& len) {
  const auto byte = static_cast<unsigned char>(bytes[i]);
  if (byte < 0x80) {
    len = 1;
    return byte < 0x20 || byte == 0x7F ? std::string_view(" ") : bytes.substr(i, 1);
  }
  char32_t cp = 0;
  len = DecodeUtf8(bytes, i, cp);
  if (len == 0) {
    // Not UTF-8: a byte of Windows-1252.
    cp = byte < 0xA0 ? kWindows1252High[byte - 0x80] : byte;
    len = 1;
  }
  return cp >= 0x80 && cp < 0xA0 ? " " : AsciiOf(cp);  // C1 controls as blanks
}

// Adds `s` to `out` with no blank at the start and none twice; `blank` says whether `out`
// ends in a blank or is empty.
void PutFolded(std::string& out, bool& blank, std::string_view s) {
  for (char c : s) {
    if (c == ' ') {
      if (blank) continue;
      blank = true;
    } else {
      blank = false;
    }
    out += c;
  }
}

}  // namespace

std::string AsciiText(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  bool blank = true;  // no blank at the start, none twice
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t len = 0;
    PutFolded(out, blank, SpellingAt(bytes, i, len));
    i += len;
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace lobemap
