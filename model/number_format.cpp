#include "model/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "model/decimal_chars.h"
#include "model/program_error.h"

namespace lobemap {
namespace {

// A decimal number as a digit string and an exponent: the value is 0.DIGITS x 10^point, so
// "125" with point 1 is 1.25. Digits may be empty (zero).
struct Decimal {
  std::string digits;
  int point = 0;
};

// The exact decimal expansion of a finite double (every float and double has one).
Decimal ExactDecimal(double magnitude) {
  Decimal d;
  if (magnitude == 0.0) return d;
  // 767 significant digits hold the exact value of any double, subnormals included, and 112
  // that of any single. std::to_chars writes them as printf's "%.766e" would, without its slow
  // multiprecision path (where the library has it; see decimal_chars.h).
  const bool single = magnitude <= static_cast<double>(std::numeric_limits<float>::max()) &&
                      static_cast<double>(static_cast<float>(magnitude)) == magnitude;
  char buf[800];
  const std::to_chars_result written =
      ScientificChars(buf, buf + sizeof buf - 1, magnitude, single ? 111 : 766);
  *written.ptr = '\0';
  const std::string_view s(buf, static_cast<std::size_t>(written.ptr - buf));
  const std::size_t e = s.rfind('e');
  std::string_view fraction = s.substr(2, e - 2);
  fraction = fraction.substr(0, fraction.find_last_not_of('0') + 1);
  d.digits.reserve(1 + fraction.size());
  d.digits.push_back(s[0]);
  d.digits.append(fraction);
  d.point = std::atoi(buf + e + 1) + 1;
  return d;
}

// Rounds to the first `keep` digits, halves away from zero (the digit after the last kept one
// decides: 5 and above rounds up). keep may be 0 or negative: digits before the first one.
void RoundDigits(Decimal& d, int keep) {
  if (static_cast<int>(d.digits.size()) <= keep) return;
  if (keep < 0) {
    d.digits.clear();
    return;
  }
  const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
  d.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
      d.digits[static_cast<std::size_t>(i)] = '0';
      --i;
    }
    if (i < 0) {
      // Every kept digit was a 9 and is now a 0: the carry leaves a lone 1 and moves the point.
      d.digits.assign(1, '1');
      ++d.point;
    } else {
      ++d.digits[static_cast<std::size_t>(i)];
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
}

// Free format of a finite value rounded to `significant` digits, `exponent_letter` E or D.
// Fixed notation while the last digit lies at most `significant` places after the point and the
// value has at most `significant` integer digits (for a single: 1E-07 is ".0000001", 1E-08
// and 1E+07 are scientific); scientific notation otherwise.
std::string FormatFreeDigits(double x, int significant, char exponent_letter) {
  std::string out = std::signbit(x) && x != 0.0 ? "-" : " ";
  Decimal d = ExactDecimal(std::fabs(x));
  RoundDigits(d, significant);
  if (d.digits.empty()) return out + "0";
  const int n = static_cast<int>(d.digits.size());
  const int e = d.point - n;  // the value is DIGITS x 10^e
  const int limit = significant;
  if (std::abs(e) <= limit && n + e <= limit) {
    if (d.point > 0) {
      out += d.digits.substr(0, static_cast<std::size_t>(std::min(d.point, n)));
      if (d.point > n) out.append(static_cast<std::size_t>(d.point - n), '0');
      if (d.point < n) {
        out += '.';
        out.append(d.digits, static_cast<std::size_t>(d.point));
      }
    } else {
      out += ".";
      out.append(static_cast<std::size_t>(-d.point), '0');
      out += d.digits;
    }
    return out;
  }
  out += d.digits[0];
  if (n > 1) {
    out += '.';
    out.append(d.digits, 1);
  }
  const int exponent = d.point - 1;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%c%c%02d", exponent_letter, exponent < 0 ? '-' : '+',
                std::abs(exponent));
  return out + buf;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The exponent that starts at t[i] (a letter E or D, a sign, at least one digit) written for
// strtod as "e..." and `i` moved past it; nothing, and `i` where it was, when none does.
std::string ExponentAt(const std::string& t, std::size_t& i) {
  if (i >= t.size() || !(t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd')) return {};
  std::size_t j = i + 1;
  std::string exponent = "e";
  if (j < t.size() && (t[j] == '+' || t[j] == '-')) exponent += t[j++];
  const std::size_t first_digit = j;
  while (j < t.size() && IsDigit(t[j])) exponent += t[j++];
  if (j == first_digit) return {};
  i = j;
  return exponent;
}

// The blanks of s removed, then the longest leading part that forms a number, written for
// strtod: optional sign, digits, point, digits, and an exponent with at least one digit.
// `whole` tells whether that part is all of the text.
std::string NumberPrefix(std::string_view s, bool& whole) {
  std::string t;
  for (char c : s) {
    if (!IsBlank(c)) t += c;
  }
  std::size_t i = 0;
  std::string out;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) out += t[i++];
  std::size_t mantissa_digits = 0;
  while (i < t.size() && IsDigit(t[i])) out += t[i++], ++mantissa_digits;
  if (i < t.size() && t[i] == '.') {
    out += t[i++];
    while (i < t.size() && IsDigit(t[i])) out += t[i++], ++mantissa_digits;
  }
  if (mantissa_digits == 0) {
    whole = t.empty();
    return {};
  }
  out += ExponentAt(t, i);
  whole = i == t.size();
  return out;
}

}  // namespace

std::string FormatFree(float x) {
  if (!std::isfinite(x)) throw ProgramError(kOverflow);
  return FormatFreeDigits(static_cast<double>(x), 7, 'E');
}

std::string FormatFree(double x) {
  if (!std::isfinite(x)) throw ProgramError(kOverflow);
  return FormatFreeDigits(x, 15, 'D');
}

std::string FormatUsing(std::string_view picture, float x) {
  if (!std::isfinite(x)) throw ProgramError(kOverflow);
  const std::size_t dot = picture.find('.');
  const int before = static_cast<int>(dot == std::string_view::npos ? picture.size() : dot);
  const int decimals =
      dot == std::string_view::npos ? 0 : static_cast<int>(picture.size() - dot - 1);
  const bool negative = x < 0.0f;

  Decimal d = ExactDecimal(std::fabs(static_cast<double>(x)));
  RoundDigits(d, d.point + decimals);
  // Integer and fraction digits of the rounded value.
  std::string integer = "0";
  std::string fraction(static_cast<std::size_t>(decimals), '0');
  if (!d.digits.empty()) {
    const int n = static_cast<int>(d.digits.size());
    if (d.point > 0) {
      integer = d.digits.substr(0, static_cast<std::size_t>(std::min(d.point, n)));
      if (d.point > n) integer.append(static_cast<std::size_t>(d.point - n), '0');
    }
    for (int k = 0; k < decimals; ++k) {
      const int pos = d.point + k;  // index into digits of fraction digit k
      if (pos >= 0 && pos < n) {
        fraction[static_cast<std::size_t>(k)] = d.digits[static_cast<std::size_t>(pos)];
      }
    }
  }
  // Every negative value shows its sign, also one that rounds to zero ("-0.00").
  std::string number = (negative ? "-" : "") + integer;
  if (dot != std::string_view::npos) number += "." + fraction;
  const int needed =
      static_cast<int>(number.size()) - (dot == std::string_view::npos ? 0 : decimals + 1);
  if (needed > before) return "%" + number;
  return std::string(static_cast<std::size_t>(before - needed), ' ') + number;
}

std::optional<double> ReadDouble(std::string_view s) {
  bool whole = false;
  const std::string prefix = NumberPrefix(s, whole);
  if (prefix.empty()) return 0.0;
  const double value = std::strtod(prefix.c_str(), nullptr);
  if (std::isinf(value)) return std::nullopt;
  return value;
}

double ParseNumber(std::string_view s) {
  const std::optional<double> value = ReadDouble(s);
  if (!value) throw ProgramError(kOverflow);
  return *value;
}

bool IsWholeNumber(std::string_view s) {
  bool whole = false;
  NumberPrefix(s, whole);
  return whole;
}

}  // namespace lobemap
