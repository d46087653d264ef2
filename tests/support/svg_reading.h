#pragma once
// Reading back the SVG pictures the plot writer makes: every text element with its position,
// size, anchor and characters, the box it is taken to fill (from the font size and the number
// of characters, 0.6 of the font size each, from 0.8 of the size above the baseline to 0.2
// below), and the elements of a class.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace lobemap::testing {

struct SvgLabel {
  std::string css;  // the class, empty when there is none
  double x = 0;
  double y = 0;
  double size = 0;
  std::string anchor;
  std::string text;  // the characters, entities resolved
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The value of attribute `name` within the start tag at `tag`, or "" when it has none.
inline std::string SvgAttribute(const std::string& svg, std::size_t tag, const std::string& name) {
  const std::size_t end = svg.find('>', tag);
  const std::size_t at = svg.find(" " + name + "=\"", tag);
  if (at == std::string::npos || at > end) return "";
  const std::size_t from = at + name.size() + 3;
  return svg.substr(from, svg.find('"', from) - from);
}

inline std::string SvgUnescape(std::string s) {
  const std::pair<const char*, const char*> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#160;", "\xC2\xA0"}, {"&amp;", "&"}};
  for (const auto& [entity, text] : entities) {
    for (std::size_t at = s.find(entity); at != std::string::npos; at = s.find(entity, at + 1)) {
      s.replace(at, std::string(entity).size(), text);
    }
  }
  return s;
}

inline std::vector<SvgLabel> SvgLabels(const std::string& svg) {
  std::vector<SvgLabel> labels;
  for (std::size_t at = svg.find("<text"); at != std::string::npos;
       at = svg.find("<text", at + 1)) {
    SvgLabel l;
    l.css = SvgAttribute(svg, at, "class");
    l.x = std::stod(SvgAttribute(svg, at, "x"));
    l.y = std::stod(SvgAttribute(svg, at, "y"));
    l.size = std::stod(SvgAttribute(svg, at, "font-size"));
    l.anchor = SvgAttribute(svg, at, "text-anchor");
    const std::size_t open = svg.find('>', at) + 1;
    l.text = SvgUnescape(svg.substr(open, svg.find("</text>", open) - open));
    std::size_t characters = 0;
    for (char c : l.text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    const double w = 0.6 * l.size * static_cast<double>(characters);
    l.x0 = l.anchor == "start" ? l.x : l.anchor == "end" ? l.x - w : l.x - w / 2;
    l.x1 = l.x0 + w;
    l.y0 = l.y - 0.8 * l.size;
    l.y1 = l.y + 0.2 * l.size;
    labels.push_back(l);
  }
  return labels;
}

// The picture's width and height, from its viewBox.
inline std::pair<double, double> SvgSize(const std::string& svg) {
  const std::string box = SvgAttribute(svg, svg.find("<svg"), "viewBox");
  double x = 0, y = 0, w = 0, h = 0;
  std::sscanf(box.c_str(), "%lf %lf %lf %lf", &x, &y, &w, &h);
  return {w, h};
}

// Every text element has its own position, size and anchor; no two boxes overlap, and every
// box lies inside the picture.
inline void ExpectLegible(const std::string& svg, const std::string& what) {
  const std::vector<SvgLabel> labels = SvgLabels(svg);
  const auto [width, height] = SvgSize(svg);
  ASSERT_GT(width, 0) << what;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const SvgLabel& a = labels[i];
    EXPECT_TRUE(a.size > 0 && !a.anchor.empty()) << what << ": " << a.text;
    EXPECT_TRUE(a.x0 >= 0 && a.y0 >= 0 && a.x1 <= width && a.y1 <= height)
        << what << ": \"" << a.text << "\" leaves the picture";
    for (std::size_t j = i + 1; j < labels.size(); ++j) {
      const SvgLabel& b = labels[j];
      const bool overlap = a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
      EXPECT_FALSE(overlap) << what << ": \"" << a.text << "\" overprints \"" << b.text << "\"";
    }
  }
}

// The start tags of the elements of a class, as offsets into the picture.
inline std::vector<std::size_t> SvgElementsOf(const std::string& svg, const std::string& css) {
  std::vector<std::size_t> tags;
  const std::string attribute = " class=\"" + css + "\"";
  for (std::size_t at = svg.find(attribute); at != std::string::npos;
       at = svg.find(attribute, at + 1)) {
    tags.push_back(svg.rfind('<', at));
  }
  return tags;
}

// The first circle of a class: its centre.
inline std::pair<double, double> SvgCircleOf(const std::string& svg, const std::string& css) {
  for (std::size_t tag : SvgElementsOf(svg, css)) {
    if (svg.compare(tag, 7, "<circle") == 0) {
      return {std::stod(SvgAttribute(svg, tag, "cx")), std::stod(SvgAttribute(svg, tag, "cy"))};
    }
  }
  return {NAN, NAN};
}

// The text of class `css` that starts with `prefix`, or "" .
inline std::string SvgTextOf(const std::string& svg, const std::string& css,
                             const std::string& prefix = "") {
  for (const SvgLabel& l : SvgLabels(svg)) {
    if (l.css == css && l.text.rfind(prefix, 0) == 0) return l.text;
  }
  return "";
}

}  // namespace lobemap::testing
