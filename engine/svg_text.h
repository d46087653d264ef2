#pragma once
// The pieces of text the SVG plot writer puts into its files: coordinates, escaped text, text
// elements, and the box a text is taken to fill, so that labels can be kept apart.

#include <string>
#include <string_view>
#include <vector>

namespace lobemap::engine {

// A coordinate or length, to two decimals.
std::string SvgNumber(double v);

// Text with the characters XML gives a meaning (& < > ") written as entities.
std::string SvgEscape(std::string_view text);

enum class TextAnchor { kStart, kMiddle, kEnd };

// A <text> element at (x, y) with its own font size and anchor, an optional class and further
// attributes written as they are (" fill=\"#555\""), and a line end.
std::string SvgText(double x, double y, std::string_view text, double font_size,
                    TextAnchor anchor = TextAnchor::kMiddle, std::string_view css_class = "",
                    std::string_view attributes = "");

// A rectangle of the picture, x to the right and y down.
struct Box {
  double x0 = 0;
  double y0 = 0;
  double x1 = 0;
  double y1 = 0;
};
bool Overlap(const Box& a, const Box& b);
bool Inside(const Box& inner, const Box& outer);
Box Grown(const Box& b, double margin);

// The characters of UTF-8 text (code points).
std::size_t TextLength(std::string_view utf8);
// The width a sans-serif text is taken to need: 0.6 of the font size a character, which is
// what the wider faces (DejaVu Sans, Liberation Sans) need for digits and lower case.
double TextWidth(std::string_view utf8, double font_size);
// The box of a text element: its width from TextWidth, from 0.8 of the font size above the
// baseline to 0.2 below.
Box TextBox(double x, double y, std::string_view utf8, double font_size, TextAnchor anchor);

// Text cut into lines of at most `width` pixels at the font size, at blanks (the blank a line
// is cut at is left out, other blanks kept); a word longer than a line is cut where it must.
std::vector<std::string> WrapText(std::string_view utf8, double width, double font_size);

}  // namespace lobemap::engine
