#include "model/antenna_pattern.h"

#include "model/checked_math.h"
#include "model/field_db.h"
#include "model/number_format.h"

namespace lobemap {

Pattern ReadPattern(std::string_view bytes, PatternParts parts) {
  ItemReader file(bytes);
  return ReadPattern(file, parts);
}

Pattern ReadPattern(ItemReader& file, PatternParts parts) {
  Pattern pattern;
  if (!file.AtEndOfFile()) pattern.name = file.ReadItemText();
  for (std::size_t n = 0; n < kHorizontalFigures && !file.AtEndOfFile(); ++n) {
    const float d = ToSingle(file.ReadItemNumber());
    pattern.horizontal.push_back(DbToField(d));
  }
  if (parts == PatternParts::kHorizontal) return pattern;

  // Free text up to the marker; a file without one is read to its end.
  std::string text;
  while (text != kVerticalMarker) {
    if (!file.AtEndOfFile()) text = file.ReadItemText();
    if (file.AtEndOfFile()) text = kVerticalMarker;
  }

  // The test after the read stores 0 for the figure that ends the file, as for every one after.
  VerticalFigures& vertical = pattern.vertical.emplace();
  for (float& figure : vertical) {
    if (!file.AtEndOfFile()) figure = ToSingle(ParseNumber(file.ReadItemText()));
    if (file.AtEndOfFile()) figure = 0;
  }
  return pattern;
}

void ApplyHorizontal(const Pattern& pattern, AzimuthArray& field) {
  for (std::size_t n = 0; n < pattern.horizontal.size(); ++n) field[10 * n] = pattern.horizontal[n];
}

void ApplyVertical(const VerticalFigures& figures, VerticalArray& vert) {
  for (std::size_t n = 0; n < figures.size(); ++n) vert[10 * n] = figures[n];
}

std::string FigureLine(float db) {
  return FormatUsing("####.##", db) + "\r\n";
}

std::string WithAntennaExtension(std::string_view name) {
  std::string completed(name);
  if (!completed.empty() && completed.find('.') == std::string::npos) completed += ".ANT";
  return completed;
}

}  // namespace lobemap
