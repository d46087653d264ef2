#include "console/text_printer.h"

#include <array>
#include <cstring>
#include <string>

#include "model/number_format.h"
#include "model/program_error.h"

namespace lobemap {

namespace {

// A glyph row's eight bits as pixel masks, bit 7 the leftmost pixel: 0xFF for a set bit.
constexpr std::array<std::array<std::uint8_t, kCellWidth>, 256> kGlyphRowMasks = [] {
  std::array<std::array<std::uint8_t, kCellWidth>, 256> masks{};
  for (unsigned bits = 0; bits < masks.size(); ++bits) {
    for (std::size_t x = 0; x < kCellWidth; ++x) {
      masks[bits][x] = (bits & (0x80u >> x)) != 0 ? 0xFF : 0x00;
    }
  }
  return masks;
}();

}  // namespace

void TextPrinter::MoveTo(int row, int col) {
  if (row < 1 || row > screen_.text.rows() || col < 1 || col > TextGrid::kColumns) {
    throw ProgramError(kIllegalFunctionCall);
  }
  row_ = row;
  col_ = col;
}

void TextPrinter::draw_cell(int row, int col, unsigned char ch) {
  const int left = (col - 1) * kCellWidth;
  const int top = (row - 1) * kCellHeight;
  const auto fg = static_cast<std::uint8_t>(color_);
  // The font in a local: the pixel stores below cannot change a local reference, so the
  // compiler need not read the member again for every glyph row.
  const Font& font = font_;
  if (left >= 0 && top >= 0 && left + kCellWidth <= Raster::kWidth &&
      top + kCellHeight <= Raster::kHeight) {
    // The whole cell lies on the raster: each glyph row goes in as eight bytes at once, the
    // masks of its set bits taken with the colour in every byte.
    const std::uint64_t fg_bytes = fg * 0x0101010101010101ull;
    std::uint8_t* cell =
        screen_.raster.mutable_pixels() + static_cast<std::ptrdiff_t>(top) * Raster::kWidth + left;
#pragma GCC unroll 16
    for (int y = 0; y < kCellHeight; ++y) {
      std::uint64_t lit = 0;
      std::memcpy(&lit, kGlyphRowMasks[font.row_bits(ch, y)].data(), sizeof lit);
      lit &= fg_bytes;
      std::memcpy(cell + static_cast<std::ptrdiff_t>(y) * Raster::kWidth, &lit, sizeof lit);
    }
    screen_.raster.touch();
    screen_.text.put(row, col, ch);
    return;
  }
  for (int y = 0; y < kCellHeight; ++y) {
    const std::array<std::uint8_t, kCellWidth>& lit = kGlyphRowMasks[font.row_bits(ch, y)];
    std::array<std::uint8_t, kCellWidth> colors;
    for (std::size_t x = 0; x < colors.size(); ++x) colors[x] = lit[x] & fg;
    screen_.raster.set_span(left, top + y, colors);
  }
  screen_.text.put(row, col, ch);
}

void TextPrinter::NewLine() {
  col_ = 1;
  if (row_ < screen_.text.rows()) {
    ++row_;
    return;
  }
  screen_.text.scroll_up();
  screen_.raster.scroll_up(0, screen_.text.rows() * kCellHeight, kCellHeight);
}

void TextPrinter::Put(unsigned char ch) {
  if (col_ > TextGrid::kColumns) NewLine();
  draw_cell(row_, col_, ch);
  ++col_;
}

void TextPrinter::Print(std::string_view s) {
  for (char c : s) Put(static_cast<unsigned char>(c));
}

void TextPrinter::PrintNumber(float x) {
  Print(FormatFree(x) + " ");
}

void TextPrinter::PrintUsing(std::string_view picture, float x) {
  Print(FormatUsing(picture, x));
}

void TextPrinter::EraseBack() {
  if (col_ > 1) {
    --col_;
  } else if (row_ > 1) {
    --row_;
    col_ = TextGrid::kColumns;
  } else {
    return;  // the echo has scrolled off the top
  }
  const int left = (col_ - 1) * kCellWidth;
  const int top = (row_ - 1) * kCellHeight;
  for (int y = 0; y < kCellHeight; ++y) {
    for (int x = 0; x < kCellWidth; ++x) screen_.raster.set(left + x, top + y, kBlack);
  }
  screen_.text.put(row_, col_, ' ');
}

}  // namespace lobemap
