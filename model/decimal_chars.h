#pragma once
// Floating-point numbers written and read in decimal. Where the standard library has the
// floating-point forms of <charconv> they are used; where it has not (the WebAssembly build's
// library), the C library's snprintf and strtof give the same characters and the same values.

#include <charconv>

namespace lobemap {

// As std::to_chars(first, last, value, std::chars_format::scientific, precision).
std::to_chars_result ScientificChars(char* first, char* last, double value, int precision);
// As std::from_chars(first, last, value, std::chars_format::general): an optional minus sign,
// then digits with an optional point and exponent, or "inf", "infinity", "nan", "nan(...)";
// out of range (value left as it was) when a finite number overflows or a nonzero one
// underflows to zero.
std::from_chars_result ReadFloatChars(const char* first, const char* last, float& value);

// The C library forms, built everywhere so that they can be held against <charconv>.
namespace c_library {
std::to_chars_result ScientificChars(char* first, char* last, double value, int precision);
std::from_chars_result ReadFloatChars(const char* first, const char* last, float& value);
}  // namespace c_library

}  // namespace lobemap
