#pragma once
// The 8 x 16 glyphs of the screen, read from a PSF console font (gzip-compressed or not) and
// indexed by code page 437 through the font's Unicode table.

#include <array>
#include <cstdint>
#include <string>

namespace lobemap {

class Font {
 public:
  // Loads `path`; throws std::runtime_error with a readable message when it cannot.
  static Font Load(const std::string& path);
  // The font the program is built with (LOBEMAP_FONT in the environment overrides it).
  static const Font& Default();
  static std::string DefaultPath();

  // Row `y` (0 to 15) of the glyph for a code page 437 character; bit 7 is the left pixel.
  std::uint8_t row_bits(unsigned char ch, int y) const {
    return glyphs_[ch][static_cast<std::size_t>(y)];
  }

 private:
  std::array<std::array<std::uint8_t, 16>, 256> glyphs_{};
};

}  // namespace lobemap
