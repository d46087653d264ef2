/*
 * Builds the text parts of an SVG picture and estimates the space they fill. TextLength counts
 * characters, TextWidth turns the count into a width, and TextBox and WrapText rest on that same
 * estimate, so line breaks and label boxes agree. Overlap, Inside and Grown then let a caller test
 * where a label can go. No font is consulted and no state is kept.
 */
#include "engine/svg_text.h"

#include <algorithm>

#include "model/figure_format.h"

namespace lobemap::engine {

std::string SvgNumber(double v) {
  return Level(v);  // two decimals
}

std::string SvgEscape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        // XML has no place for the control characters but tab and line ends.
        out +=
            static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r' ? ' ' : c;
    }
  }
  return out;
}

namespace {

const char* AnchorName(TextAnchor anchor) {
  switch (anchor) {
    case TextAnchor::kStart:
      return "start";
    case TextAnchor::kEnd:
      return "end";
    case TextAnchor::kMiddle:
      break;
  }
  return "middle";
}

// Whether byte c starts a character of UTF-8 text (is not a continuation byte).
bool StartsCharacter(char c) {
  // Continuation bytes have the top bits 10, so a two-byte letter such as é counts once.
  return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

}  // namespace

std::string SvgText(double x, double y, std::string_view text, double font_size, TextAnchor anchor,
                    std::string_view css_class, std::string_view attributes) {
  // Only the text is escaped. The class and the attributes go in as given, and the attributes must
  // bring their own leading blank because they follow directly on a closing quote.
  std::string s = "<text";
  if (!css_class.empty()) s += " class=\"" + std::string(css_class) + "\"";
  s += " x=\"" + SvgNumber(x) + "\" y=\"" + SvgNumber(y) + "\" font-size=\"" +
       SvgNumber(font_size) + "\" text-anchor=\"" + AnchorName(anchor) + "\"" +
       std::string(attributes) + ">" + SvgEscape(text) + "</text>\n";
  return s;
}

bool Overlap(const Box& a, const Box& b) {
  // The comparisons are strict, so boxes that merely share an edge do not overlap.
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

bool Inside(const Box& inner, const Box& outer) {
  return inner.x0 >= outer.x0 && inner.x1 <= outer.x1 && inner.y0 >= outer.y0 &&
         inner.y1 <= outer.y1;
}

Box Grown(const Box& b, double margin) {
  return {b.x0 - margin, b.y0 - margin, b.x1 + margin, b.y1 + margin};
}

std::size_t TextLength(std::string_view utf8) {
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), StartsCharacter));
}

double TextWidth(std::string_view utf8, double font_size) {
  return 0.6 * font_size * static_cast<double>(TextLength(utf8));
}

Box TextBox(double x, double y, std::string_view utf8, double font_size, TextAnchor anchor) {
  const double w = TextWidth(utf8, font_size);
  const double x0 = anchor == TextAnchor::kStart ? x
                    : anchor == TextAnchor::kEnd ? x - w
                                                 : x - w / 2;
  // With y = 100 and a font size of 10 the box runs from 92 to 102.
  return {x0, y - 0.8 * font_size, x0 + w, y + 0.2 * font_size};
}

std::vector<std::string> WrapText(std::string_view utf8, double width, double font_size) {
  // At least one character a line, or a very narrow width would keep the loop below from
  // advancing. A width of 60 at size 10 allows 10 characters.
  const auto most = std::max<std::size_t>(1, static_cast<std::size_t>(width / (0.6 * font_size)));
  std::vector<std::string> lines;
  std::string_view rest = utf8;
  while (TextLength(rest) > most) {
    // The byte offset just past `most` characters.
    std::size_t end = 0;
    for (std::size_t n = 0; end < rest.size(); ++end) {
      // Stops on the first byte of the character after the permitted ones, so a cut at `end` never
      // splits a UTF-8 character.
      if (StartsCharacter(rest[end]) && n++ == most) break;
    }
    // The search includes `end` itself, so a word that exactly fills the line stays whole: with 3
    // characters a line, "abc def" gives "abc" and "def". A blank at offset 0 is not used, as it
    // would give an empty line.
    const std::size_t blank = rest.rfind(' ', end);
    if (blank != std::string_view::npos && blank > 0) {
      lines.emplace_back(rest.substr(0, blank));
      rest.remove_prefix(blank + 1);
    } else {
      lines.emplace_back(rest.substr(0, end));
      rest.remove_prefix(end);
    }
  }
  lines.emplace_back(rest);
  return lines;
}

}  // namespace lobemap::engine
