// What the window shows, read back from the X server, against the raster it was given.
// tests/window_test.sh runs this with a capture of the window (xwd) and the PNG of the same
// screen; without them (an ordinary test run) there is nothing to compare.

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/raster.h"

namespace lobemap {
namespace {

// Compares a captured X window, pixel by pixel, with the PNG of the same screen. ReadXwd and
// ReadPng each turn a file into an Image of 0xRRGGBB values stored row by row, or return false
// with the reason in why. The test then works out scale and margins and maps window pixels back to
// raster pixels. Both file names come from the environment, and without them the test is skipped.
// Image::at checks no bounds, so x and y must lie inside the image.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;  // 0xRRGGBB
  std::uint32_t at(int x, int y) const {
    return rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(x)];
  }
};

// An xwd dump of a TrueColor window: a header of big-endian 32-bit fields, the window name,
// the colour map, then the pixel rows.
bool ReadXwd(const std::string& path, Image& image, std::string& why) {
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being read as a function
  // declaration.
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto field = [&data](std::size_t i) {
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 4; ++k) v = v << 8 | static_cast<unsigned char>(data[4 * i + k]);
    return v;
  };
  // Must come before the first call of field, which checks nothing itself: the highest field read,
  // 19, occupies bytes 76 to 79.
  if (data.size() < 100) {
    why = "no xwd header in " + path;
    return false;
  }
  const std::uint32_t header_size = field(0), byte_order = field(7), bits_per_pixel = field(11),
                      bytes_per_line = field(12), red_mask = field(14), green_mask = field(15),
                      blue_mask = field(16), ncolors = field(19);
  image.width = static_cast<int>(field(4));
  image.height = static_cast<int>(field(5));
  // The pixel loop takes exactly four bytes for a pixel, so other depths are refused.
  if (bits_per_pixel != 32) {
    why = "xwd with " + std::to_string(bits_per_pixel) + " bits per pixel";
    return false;
  }
  // The header size includes the window name, and each colour map entry takes 12 bytes: a size of
  // 107 with 256 colours puts the first pixel at 107 + 3072 = 3179.
  const std::size_t start = header_size + 12u * ncolors;
  if (data.size() <
      start + static_cast<std::size_t>(bytes_per_line) * static_cast<std::size_t>(image.height)) {
    why = "xwd pixel data cut short";
    return false;
  }
  // Shifts mask and pixel down together until the mask begins at bit 0: pixel 0x123456 with mask
  // 0x00FF00 gives 0x34. A zero mask has to return early, since the loop would never end.
  auto channel = [](std::uint32_t p, std::uint32_t mask) {
    if (mask == 0) return 0u;
    while ((mask & 1u) == 0) {
      mask >>= 1;
      p >>= 1;
    }
    return p & mask;
  };
  image.rgb.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::size_t at =
          start + static_cast<std::size_t>(y) * bytes_per_line + 4u * static_cast<std::size_t>(x);
      std::uint32_t p = 0;
      for (std::size_t k = 0; k < 4; ++k) {
        const auto b = static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + k]));
        // The byte order field governs the pixels only; the header is always big-endian. With
        // order 0 the bytes 56 34 12 00 make 0x123456.
        p |= byte_order == 0 ? b << (8 * k) : b << (8 * (3 - k));
      }
      image.rgb[static_cast<std::size_t>(y * image.width + x)] =
          channel(p, red_mask) << 16 | channel(p, green_mask) << 8 | channel(p, blue_mask);
    }
  }
  return true;
}

// The PNG the program writes: palette colours, decoded to RGB.
bool ReadPng(const std::string& path, Image& image, std::string& why) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) {
    why = png.message;
    return false;
  }
  // The format is set between the two read calls, as PNG_IMAGE_SIZE depends on it: three bytes per
  // pixel, with rows packed because the stride passed below is 0.
  png.format = PNG_FORMAT_RGB;
  std::vector<png_byte> buffer(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, buffer.data(), 0, nullptr)) {
    why = png.message;
    return false;
  }
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgb.resize(buffer.size() / 3);
  for (std::size_t i = 0; i < image.rgb.size(); ++i) {
    image.rgb[i] = static_cast<std::uint32_t>(buffer[3 * i]) << 16 |
                   static_cast<std::uint32_t>(buffer[3 * i + 1]) << 8 | buffer[3 * i + 2];
  }
  return true;
}

TEST(WindowCapture, ShowsTheRasterSharpAtAWholeScaleInTheMiddle) {
  const char* xwd = std::getenv("LOBEMAP_WINDOW_XWD");
  const char* png = std::getenv("LOBEMAP_WINDOW_PNG");
  if (xwd == nullptr || png == nullptr) GTEST_SKIP() << "run by tests/window_test.sh";
  Image window, raster;
  std::string why;
  ASSERT_TRUE(ReadXwd(xwd, window, why)) << why;
  ASSERT_TRUE(ReadPng(png, raster, why)) << why;
  ASSERT_EQ(raster.width, Raster::kWidth);
  ASSERT_EQ(raster.height, Raster::kHeight);

  // The largest whole scale that fits both ways. For example, a 100 x 50 raster in a 250 x 120
  // window gives min(2, 2) = 2, with left 25 and top 10.
  const int scale = std::min(window.width / raster.width, window.height / raster.height);
  ASSERT_GE(scale, 1) << window.width << " x " << window.height;
  const int left = (window.width - scale * raster.width) / 2;
  const int top = (window.height - scale * raster.height) / 2;
  int wrong = 0;
  for (int y = 0; y < window.height; ++y) {
    for (int x = 0; x < window.width; ++x) {
      const int rx = (x - left) / scale;
      const int ry = (y - top) / scale;
      // x and y are compared with the margins directly because division rounds towards zero: with
      // left 25 and scale 2, x = 24 gives rx = 0, which looks like a raster column.
      const bool inside = x >= left && y >= top && rx < raster.width && ry < raster.height;
      const std::uint32_t want = inside ? raster.at(rx, ry) : 0u;  // black bars outside
      // Every mismatch is counted, but only the first five are printed in detail.
      if (window.at(x, y) != want && ++wrong <= 5) {
        ADD_FAILURE() << "window pixel (" << x << ", " << y << ") is " << std::hex
                      << window.at(x, y) << ", raster says " << want;
      }
    }
  }
  EXPECT_EQ(wrong, 0) << "of " << window.width * window.height << " pixels";
  std::printf("window %d x %d, raster at scale %d from (%d, %d)\n", window.width, window.height,
              scale, left, top);
}

}  // namespace
}  // namespace lobemap
