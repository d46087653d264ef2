#pragma once
// The character last written into each text cell (code page 437), so that a screen can be
// read back as text: 80 x 30 in the graphics mode, 80 x 25 in the text mode.

#include <string>
#include <vector>

namespace lobemap {

class TextGrid {
 public:
  static constexpr int kColumns = 80;

  explicit TextGrid(int rows = 25) { reset(rows); }

  void reset(int rows);  // all cells blank
  int rows() const { return rows_; }
  // Rows and columns count from 1.
  unsigned char at(int row, int col) const;
  void put(int row, int col, unsigned char ch);
  void scroll_up();  // row 1 is dropped, the last row becomes blank

  // Row `row` as code page 437 bytes, all 80 cells.
  std::string row_cp437(int row) const;
  // Row `row` in UTF-8 with trailing blanks removed.
  std::string row_utf8(int row) const;
  // The whole grid in UTF-8, one line per row, trailing blanks removed, each line ending in \n.
  std::string to_utf8() const;

 private:
  int rows_ = 25;
  std::vector<unsigned char> cells_;
};

}  // namespace lobemap
