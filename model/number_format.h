#pragma once
// The program's two ways of writing a number, and its way of reading one.

#include <optional>
#include <string>
#include <string_view>

namespace lobemap {

// Free format: sign position (blank or "-"), then 7 significant digits for a single (15 for a
// double) in fixed or scientific notation, "E" (single) or "D" (double) before the exponent.
// No trailing blank: PrintNumber adds it.
std::string FormatFree(float x);
std::string FormatFree(double x);

// Picture format such as "###.#", "####.#" or "####.##": right-aligned, rounded to the
// decimals of the picture; "%" and the full number when the integer part does not fit.
std::string FormatUsing(std::string_view picture, float x);

// The number formed by the longest leading part of s that reads as a decimal number
// (optional sign, digits, point, exponent with E or D), blanks skipped; 0 when there is none.
// Raises error 6 when the number is too large for a double.
double ParseNumber(std::string_view s);
// The same reading, with no value (instead of an error) for a number beyond the double range.
std::optional<double> ReadDouble(std::string_view s);

// True when the whole of s (blanks skipped) is one number, or s is blank; what the keyboard
// accepts for a numeric item.
bool IsWholeNumber(std::string_view s);

}  // namespace lobemap
