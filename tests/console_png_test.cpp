// The raster written as a PNG file: read back with libpng it gives the same colour indices
// and palette, the same raster gives the same bytes, and failures are numbered file errors.

#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/png_file.h"
#include "model/program_error.h"

namespace lobemap {
namespace {

struct DecodedPng {
  png_uint_32 width = 0, height = 0;
  int bit_depth = 0, color_type = 0;
  std::vector<png_color> palette;
  std::vector<std::uint8_t> pixels;
  bool has_time = false;
};

// Reads a palette PNG as it is stored (no expansion). Returns false when libpng refuses it.
bool ReadPng(const char* path, DecodedPng* out) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  png_get_IHDR(png, info, &out->width, &out->height, &out->bit_depth, &out->color_type, nullptr,
               nullptr, nullptr);
  png_colorp palette = nullptr;
  int entries = 0;
  if (png_get_PLTE(png, info, &palette, &entries) != 0)
    out->palette.assign(palette, palette + entries);
  out->pixels.resize(static_cast<std::size_t>(out->width) * out->height);
  for (png_uint_32 y = 0; y < out->height; ++y) {
    png_read_row(png, out->pixels.data() + static_cast<std::size_t>(y) * out->width, nullptr);
  }
  png_read_end(png, info);
  out->has_time = png_get_valid(png, info, PNG_INFO_tIME) != 0;
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return true;
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int ErrorOfWrite(const Raster& raster, const std::string& path) {
  try {
    WritePng(raster, path);
  } catch (const ProgramError& error) {
    EXPECT_FALSE(error.graphics_unavailable());
    return error.number();
  }
  return 0;
}

class ConsolePngTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every colour, in bands and single pixels at the corners.
    for (int y = 0; y < Raster::kHeight; ++y) {
      for (int x = 0; x < Raster::kWidth; ++x) {
        raster.set(x, y, static_cast<std::uint8_t>((x / 40 + y / 30) % 16));
      }
    }
    raster.set(0, 0, 15);
    raster.set(639, 479, 1);
    raster.set(639, 0, 14);
  }
  std::string Path(const std::string& name) const {
    return ::testing::TempDir() + "lobemap_" + name;
  }

  Raster raster;
};

// The best compression, which the program writes, and the fastest, which the fuzz targets
// write: the same picture either way.
TEST_F(ConsolePngTest, ReadsBackAsTheSameIndicesAndPaletteAtBothCompressions) {
  const std::string best_path = Path("round_trip_best.png");
  const std::string fast_path = Path("round_trip_fast.png");
  WritePng(raster, best_path);
  {
    const FastPngCompression fast;
    WritePng(raster, fast_path);
  }
  EXPECT_NE(Slurp(fast_path), Slurp(best_path));
  for (const std::string& path : {best_path, fast_path}) {
    SCOPED_TRACE(path);
    DecodedPng png;
    ASSERT_TRUE(ReadPng(path.c_str(), &png));
    EXPECT_EQ(png.width, 640u);
    EXPECT_EQ(png.height, 480u);
    EXPECT_EQ(png.bit_depth, 8);
    EXPECT_EQ(png.color_type, PNG_COLOR_TYPE_PALETTE);
    EXPECT_FALSE(png.has_time);
    ASSERT_EQ(png.palette.size(), 16u);
    for (std::size_t i = 0; i < 16; ++i) {
      EXPECT_EQ(png.palette[i].red, kPalette[i].r) << i;
      EXPECT_EQ(png.palette[i].green, kPalette[i].g) << i;
      EXPECT_EQ(png.palette[i].blue, kPalette[i].b) << i;
    }
    EXPECT_EQ(png.pixels, raster.pixels());
  }
}

TEST_F(ConsolePngTest, TheSameRasterGivesTheSameBytes) {
  const std::string first = Path("same_1.png");
  const std::string second = Path("same_2.png");
  WritePng(raster, first);
  WritePng(raster, second);
  const std::string bytes = Slurp(first);
  EXPECT_GT(bytes.size(), 100u);
  EXPECT_EQ(Slurp(second), bytes);
  WritePng(raster, first);  // rewritten in place
  EXPECT_EQ(Slurp(first), bytes);
  raster.set(320, 240, static_cast<std::uint8_t>(raster.at(320, 240) ^ 1));
  WritePng(raster, second);
  EXPECT_NE(Slurp(second), bytes);
}

TEST_F(ConsolePngTest, FailuresAreNumberedFileErrors) {
  EXPECT_EQ(ErrorOfWrite(raster, Path("no_such_dir/shot.png")), ErrorNumberFromErrno(ENOENT));
  EXPECT_EQ(ErrorOfWrite(raster, ::testing::TempDir()), ErrorNumberFromErrno(EISDIR));
}

// A device is not a file to save in: it is refused before anything is written to it.
TEST_F(ConsolePngTest, ADeviceIsRefusedAndLeftAlone) {
  struct stat before {};
  if (stat("/dev/full", &before) != 0 || !S_ISCHR(before.st_mode)) GTEST_SKIP() << "no /dev/full";
  EXPECT_EQ(ErrorOfWrite(raster, "/dev/full"), kPathFileAccessError);
  struct stat after {};
  ASSERT_EQ(stat("/dev/full", &after), 0);
  EXPECT_TRUE(S_ISCHR(after.st_mode));
}

}  // namespace
}  // namespace lobemap
