#pragma once
// The 640 x 480 picture as colour indices 0 to 15 of the standard sixteen-colour palette.

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace lobemap {

struct Rgb {
  std::uint8_t r, g, b;
};

// The standard sixteen-colour palette, index 0 black to 15 white.
extern const std::array<Rgb, 16> kPalette;

class Raster {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;

  Raster();
  Raster(const Raster& other);
  Raster(Raster&& other) noexcept;
  Raster& operator=(const Raster& other);
  Raster& operator=(Raster&& other) noexcept;
  ~Raster();

  std::uint8_t at(int x, int y) const { return pixels_[index(x, y)]; }
  // Sets a pixel; points off the raster are ignored (clipped).
  void set(int x, int y, std::uint8_t color) {
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
    pixels_[index(x, y)] = color;
    ++generation_;
  }
  // Sets the pixels of row y from x rightward to the colours given, as one call of set for
  // each would; pixels off the raster are ignored.
  template <std::size_t N>
  void set_span(int x, int y, const std::array<std::uint8_t, N>& colors) {
    if (x >= 0 && y >= 0 && x <= kWidth - static_cast<int>(N) && y < kHeight) {
      std::memcpy(&pixels_[index(x, y)], colors.data(), N);
      ++generation_;
      return;
    }
    for (std::size_t i = 0; i < N; ++i) set(x + static_cast<int>(i), y, colors[i]);
  }
  void clear(std::uint8_t color = 0);
  // Moves the pixel rows from `top` to `bottom` - 1 up by `rows` and blanks the freed rows.
  void scroll_up(int top, int bottom, int rows);

  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // The pixels row after row, kWidth to a row, for drawing loops that keep to the raster by
  // themselves; such a loop calls touch() once for all the pixels it wrote.
  std::uint8_t* mutable_pixels() { return pixels_.data(); }
  // Counts changes, so a front end can tell whether there is anything new to show.
  std::uint64_t generation() const { return generation_; }
  void touch() { ++generation_; }

 private:
  static std::size_t index(int x, int y) { return static_cast<std::size_t>(y * kWidth + x); }
  std::vector<std::uint8_t> pixels_;
  std::uint64_t generation_ = 0;
};

}  // namespace lobemap
