#include "console/raster.h"

#include <algorithm>
#include <cstring>

namespace lobemap {

const std::array<Rgb, 16> kPalette = {{
    {0x00, 0x00, 0x00},  // 0 black
    {0x00, 0x00, 0xAA},  // 1 blue
    {0x00, 0xAA, 0x00},  // 2 green
    {0x00, 0xAA, 0xAA},  // 3 cyan
    {0xAA, 0x00, 0x00},  // 4 red
    {0xAA, 0x00, 0xAA},  // 5 magenta
    {0xAA, 0x55, 0x00},  // 6 brown
    {0xAA, 0xAA, 0xAA},  // 7 light grey
    {0x55, 0x55, 0x55},  // 8 dark grey
    {0x55, 0x55, 0xFF},  // 9 light blue
    {0x55, 0xFF, 0x55},  // 10 light green
    {0x55, 0xFF, 0xFF},  // 11 light cyan
    {0xFF, 0x55, 0x55},  // 12 light red
    {0xFF, 0x55, 0xFF},  // 13 light magenta
    {0xFF, 0xFF, 0x55},  // 14 yellow
    {0xFF, 0xFF, 0xFF},  // 15 white
}};

void Raster::clear(std::uint8_t color) {
  std::fill(pixels_.begin(), pixels_.end(), color);
  ++generation_;
}

void Raster::scroll_up(int top, int bottom, int rows) {
  top = std::max(top, 0);
  bottom = std::min(bottom, kHeight);
  if (bottom <= top || rows <= 0) return;
  rows = std::min(rows, bottom - top);
  // Moved a band of `rows` pixel rows at a time: a band and the one it comes from never
  // overlap, so each is a plain copy (a memmove of the whole region is many times slower under
  // the address checker the fuzz and sanitizer builds run with).
  for (int to = top; to + rows < bottom; to += rows) {
    const int count = std::min(rows, bottom - (to + rows));
    std::memcpy(&pixels_[index(0, to)], &pixels_[index(0, to + rows)],
                static_cast<std::size_t>(count) * Raster::kWidth);
  }
  std::fill(pixels_.begin() + static_cast<std::ptrdiff_t>(index(0, bottom - rows)),
            pixels_.begin() + static_cast<std::ptrdiff_t>(index(0, bottom)), std::uint8_t{0});
  ++generation_;
}

}  // namespace lobemap
