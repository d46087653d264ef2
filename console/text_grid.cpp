/*
 * Holds the grid as one block, row after row, so that scrolling cuts 80 cells off the front and
 * appends 80 blanks. Cells stay in code page 437 and become UTF-8 only when read as text. Off the
 * grid, reads give blanks and writes do nothing.
 */
#include "console/text_grid.h"

#include "model/code_page.h"

namespace lobemap {

namespace {

std::string_view WithoutTrailingBlanks(std::string_view s) {
  std::size_t end = s.find_last_not_of(' ');
  // npos means the row held nothing but blanks, which gives an empty line.
  return end == std::string_view::npos ? std::string_view{} : s.substr(0, end + 1);
}

}  // namespace

namespace {

// Where the cell of `row` and `col` (both counted from 1, both on the grid) is kept.
std::size_t Index(int row, int col) {
  // Row 2, column 3 is cell 1 * 80 + 2 = 82.
  return static_cast<std::size_t>(row - 1) * TextGrid::kColumns + static_cast<std::size_t>(col - 1);
}

}  // namespace

void TextGrid::reset(int rows) {
  // At least one row, since scroll_up erases a full row without checking.
  rows_ = rows > 0 ? rows : 1;
  cells_.assign(static_cast<std::size_t>(rows_) * kColumns, ' ');
}

unsigned char TextGrid::at(int row, int col) const {
  if (row < 1 || row > rows_ || col < 1 || col > kColumns) return ' ';
  return cells_[Index(row, col)];
}

void TextGrid::put(int row, int col, unsigned char ch) {
  if (row < 1 || row > rows_ || col < 1 || col > kColumns) return;
  cells_[Index(row, col)] = ch;
}

void TextGrid::scroll_up() {
  cells_.erase(cells_.begin(), cells_.begin() + kColumns);
  cells_.insert(cells_.end(), kColumns, ' ');
}

std::string TextGrid::row_cp437(int row) const {
  if (row < 1 || row > rows_) return std::string(kColumns, ' ');
  auto first = cells_.begin() + static_cast<std::ptrdiff_t>(Index(row, 1));
  return std::string(first, first + kColumns);
}

std::string TextGrid::row_utf8(int row) const {
  return Cp437ToUtf8(WithoutTrailingBlanks(row_cp437(row)));
}

std::string TextGrid::to_utf8() const {
  std::string out;
  for (int row = 1; row <= rows_; ++row) {
    out += row_utf8(row);
    out += '\n';
  }
  return out;
}

}  // namespace lobemap
