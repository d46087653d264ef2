#include "model/decimal_chars.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace lobemap {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether [p, last) starts with `word`, letter case ignored.
bool StartsWithWord(const char* p, const char* last, const char* word) {
  for (; *word != '\0'; ++p, ++word) {
    if (p == last || Lower(*p) != *word) return false;
  }
  return true;
}

// The end of "inf", "infinity", "nan" or "nan(chars)" at `p`, or nothing when none starts there.
const char* SpecialEnd(const char* p, const char* last) {
  if (StartsWithWord(p, last, "inf")) return p + (StartsWithWord(p, last, "infinity") ? 8 : 3);
  if (!StartsWithWord(p, last, "nan")) return nullptr;
  const char* q = p + 3;
  if (q == last || *q != '(') return q;
  const char* r = q + 1;
  while (r != last && (IsDigit(*r) || (Lower(*r) >= 'a' && Lower(*r) <= 'z') || *r == '_')) ++r;
  return r != last && *r == ')' ? r + 1 : q;
}

// The end of the number that starts at `p` (after any minus sign), or `p` when none does;
// `nonzero` tells whether a digit of its mantissa is not 0, `special` whether it is an
// infinity or a NaN.
const char* NumberEnd(const char* p, const char* last, bool& nonzero, bool& special) {
  nonzero = false;
  if (const char* end = SpecialEnd(p, last)) {
    special = true;
    return end;
  }
  special = false;
  const char* q = p;
  int digits = 0;
  for (; q != last && IsDigit(*q); ++q, ++digits) nonzero = nonzero || *q != '0';
  if (q != last && *q == '.') {
    for (++q; q != last && IsDigit(*q); ++q, ++digits) nonzero = nonzero || *q != '0';
  }
  if (digits == 0) return p;
  if (q != last && (*q == 'e' || *q == 'E')) {
    const char* r = q + 1;
    if (r != last && (*r == '+' || *r == '-')) ++r;
    if (r != last && IsDigit(*r)) {
      while (r != last && IsDigit(*r)) ++r;
      q = r;
    }
  }
  return q;
}

}  // namespace

namespace c_library {

std::to_chars_result ScientificChars(char* first, char* last, double value, int precision) {
  const std::size_t room = static_cast<std::size_t>(last - first);
  // snprintf needs a byte for its terminating zero beyond the characters.
  std::string text(static_cast<std::size_t>(precision) + 32, '\0');
  const int n = std::snprintf(text.data(), text.size(), "%.*e", precision, value);
  if (n < 0 || static_cast<std::size_t>(n) > room) return {last, std::errc::value_too_large};
  text.copy(first, static_cast<std::size_t>(n));
  return {first + n, std::errc()};
}

std::from_chars_result ReadFloatChars(const char* first, const char* last, float& value) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  bool nonzero = false;
  bool special = false;
  const char* end = NumberEnd(p, last, nonzero, special);
  if (end == p) return {first, std::errc::invalid_argument};
  const std::string text(first, end);
  float read = std::strtof(text.c_str(), nullptr);
  // Some C libraries drop the sign of "-nan"; <charconv> keeps it.
  if (first != p) read = std::copysign(read, -1.0f);
  if (!special && (std::isinf(read) || (read == 0.0f && nonzero))) {
    return {end, std::errc::result_out_of_range};
  }
  value = read;
  return {end, std::errc()};
}

}  // namespace c_library

#if defined(__cpp_lib_to_chars)

std::to_chars_result ScientificChars(char* first, char* last, double value, int precision) {
  return std::to_chars(first, last, value, std::chars_format::scientific, precision);
}

std::from_chars_result ReadFloatChars(const char* first, const char* last, float& value) {
  return std::from_chars(first, last, value, std::chars_format::general);
}

#else

std::to_chars_result ScientificChars(char* first, char* last, double value, int precision) {
  return c_library::ScientificChars(first, last, value, precision);
}

std::from_chars_result ReadFloatChars(const char* first, const char* last, float& value) {
  return c_library::ReadFloatChars(first, last, value);
}

#endif

}  // namespace lobemap
