#pragma once
// Text on the screen at a cursor: each character drawn in the 8 x 16 font into its cell of the
// raster and remembered in the text grid; the cursor wraps at column 80 and the screen scrolls
// up from the last row.

#include <cstdint>
#include <string_view>

#include "console/font.h"
#include "console/screen.h"
#include "console/screen_layout.h"

namespace lobemap {

inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 16;

class TextPrinter {
 public:
  TextPrinter(Screen& screen, const Font& font) : screen_(screen), font_(font) {}
  // The same cursor and colour, printing onto `screen`.
  TextPrinter(const TextPrinter& other, Screen& screen)
      : screen_(screen),
        font_(other.font_),
        color_(other.color_),
        row_(other.row_),
        col_(other.col_) {}
  TextPrinter(const TextPrinter&) = delete;
  TextPrinter& operator=(const TextPrinter&) = delete;

  // Rows and columns count from 1; the column may stand just past 80, where the next
  // character wraps to the next row.
  int row() const { return row_; }
  int col() const { return col_; }
  // A cell outside the text grid is error 5.
  void MoveTo(int row, int col);
  void Home() { row_ = col_ = 1; }

  // The foreground colour; characters are drawn on black cells.
  int color() const { return color_; }
  void set_color(int color) { color_ = color; }

  // Code page 437 bytes at the cursor.
  void Put(unsigned char ch);
  void Print(std::string_view s);
  void NewLine();
  // A number in the free format, with the blank after it.
  void PrintNumber(float x);
  // A number in the format of a picture such as "###.##".
  void PrintUsing(std::string_view picture, float x);
  // Blanks the cell before the cursor and moves back onto it (to the end of the row above
  // from column 1); nothing at row 1, column 1.
  void EraseBack();

 private:
  void draw_cell(int row, int col, unsigned char ch);

  Screen& screen_;
  const Font& font_;
  int color_ = kWhite;
  int row_ = 1;
  int col_ = 1;
};

}  // namespace lobemap
