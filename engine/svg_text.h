#pragma once
// The pieces of text both SVG writers put into their files: coordinates, escaped text and text
// elements.

#include <string>
#include <string_view>

namespace lobemap::engine {

// A coordinate or length, to two decimals.
std::string SvgNumber(double v);

// Text with the characters XML gives a meaning (& < > ") written as entities.
std::string SvgEscape(std::string_view text);

// A <text> element at (x, y), anchored "start", "middle" or "end", with further attributes
// written as they are (" fill=\"#555\""), and a line end.
std::string SvgText(double x, double y, std::string_view text, const char* anchor = "middle",
                    std::string_view attributes = "");

}  // namespace lobemap::engine
