/*
 * Turns a typed line into one item, answering a mistyped line with nothing instead of an error, so
 * that the caller can ask again.
 */
#include "console/entry_items.h"

#include <cmath>
#include <limits>

#include "model/checked_math.h"
#include "model/number_format.h"
#include "model/text_functions.h"

namespace lobemap {

std::optional<std::string> TextItem(std::string_view line) {
  std::size_t start = line.find_first_not_of(' ');
  if (start != std::string_view::npos && line[start] == '"') {
    // Quotes let a comma into the item: "A,B" gives A,B, while "A",B is refused for what follows
    // the closing quote.
    std::size_t close = line.find('"', start + 1);
    if (close == std::string_view::npos) return Trim(line.substr(start + 1));
    if (line.find_first_not_of(' ', close + 1) != std::string_view::npos) return std::nullopt;
    return Trim(line.substr(start + 1, close - start - 1));
  }
  if (line.find(',') != std::string_view::npos) return std::nullopt;
  return Trim(line);
}

std::optional<float> NumberItem(std::string_view line) {
  if (Trim(line).empty()) return 0.0f;
  if (!IsWholeNumber(line)) return std::nullopt;
  // A number too large to read, or to hold as a single, is a mistyped entry like any other.
  const std::optional<double> value = ReadDouble(line);
  // The negated <= refuses a NaN as well as a number too large, so neither reaches ToSingle, which
  // would raise 6.
  if (!value || !(std::fabs(*value) <= static_cast<double>(std::numeric_limits<float>::max()))) {
    return std::nullopt;
  }
  return ToSingle(*value);
}

}  // namespace lobemap
