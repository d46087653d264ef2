#include "engine/svg_text.h"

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
        out += c;
    }
  }
  return out;
}

std::string SvgText(double x, double y, std::string_view text, const char* anchor,
                    std::string_view attributes) {
  return "<text x=\"" + SvgNumber(x) + "\" y=\"" + SvgNumber(y) + "\" text-anchor=\"" + anchor +
         "\"" + std::string(attributes) + ">" + SvgEscape(text) + "</text>\n";
}

}  // namespace lobemap::engine
