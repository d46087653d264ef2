#pragma once
// Helpers for reading a screen back in tests: an expected text row built from pieces placed at
// their columns, and the colours drawn inside one text cell.

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/screen.h"

namespace lobemap::testing {

// An 80-column row of code page 437 bytes, blank except for the pieces, each at its column
// (counting from 1). Later pieces cover earlier ones.
inline std::string TextRow(const std::vector<std::pair<int, std::string_view>>& pieces) {
  std::string row(80, ' ');
  for (const auto& [col, text] : pieces) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const std::size_t at = static_cast<std::size_t>(col - 1) + i;
      if (at < row.size()) row[at] = text[i];
    }
  }
  return row;
}

// The colours of the 8 x 16 pixels of the text cell at (row, col).
inline std::set<int> CellColors(const Screen& screen, int row, int col) {
  std::set<int> colors;
  for (int y = 16 * (row - 1); y < 16 * row; ++y) {
    for (int x = 8 * (col - 1); x < 8 * col; ++x) colors.insert(screen.raster.at(x, y));
  }
  return colors;
}

// The colours of the cells from column `first` to column `last` of a row.
inline std::set<int> CellsColors(const Screen& screen, int row, int first, int last) {
  std::set<int> colors;
  for (int col = first; col <= last; ++col) colors.merge(CellColors(screen, row, col));
  return colors;
}

}  // namespace lobemap::testing
