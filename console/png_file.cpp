#include "console/png_file.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "model/program_error.h"

namespace lobemap {

namespace {

// Where the encoder's bytes go, and the errno of the write that failed.
struct Sink {
  std::FILE* file;
  int write_errno;
};

void WriteBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
  if (std::fwrite(data, 1, length, sink->file) != length) {
    sink->write_errno = errno != 0 ? errno : EIO;
    png_error(png, "write failed");
  }
}

void FlushBytes(png_structp png) {
  auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
  if (std::fflush(sink->file) != 0) {
    sink->write_errno = errno != 0 ? errno : EIO;
    png_error(png, "write failed");
  }
}

[[noreturn]] void StopEncoding(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}
void IgnoreWarning(png_structp, png_const_charp) {}

// Encodes the raster into the open file. Only plain C objects live here, because a failure
// inside the encoder leaves this function by longjmp. Returns false on a failure.
bool Encode(const Raster& raster, Sink& sink) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, StopEncoding, IgnoreWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &sink, WriteBytes, FlushBytes);
  // Fixed settings and no time chunk, so that the same raster always gives the same file.
  png_set_compression_level(png, 9);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_IHDR(png, info, Raster::kWidth, Raster::kHeight, 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_color palette[16];
  for (int i = 0; i < 16; ++i) {
    palette[i].red = kPalette[static_cast<std::size_t>(i)].r;
    palette[i].green = kPalette[static_cast<std::size_t>(i)].g;
    palette[i].blue = kPalette[static_cast<std::size_t>(i)].b;
  }
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  png_byte row[Raster::kWidth];
  for (int y = 0; y < Raster::kHeight; ++y) {
    for (int x = 0; x < Raster::kWidth; ++x) {
      row[x] = static_cast<png_byte>(raster.at(x, y) & 0x0F);  // indices of the 16 colours
    }
    png_write_row(png, row);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

void WritePng(const Raster& raster, const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) throw ProgramError(ErrorNumberFromErrno(errno));
  Sink sink{file, 0};
  bool encoded = Encode(raster, sink);
  int close_errno = 0;
  if (std::fclose(file) != 0) close_errno = errno != 0 ? errno : EIO;
  if (encoded && close_errno == 0) return;
  // No half-written picture is left behind; a device written to is left alone.
  std::error_code ignored;
  if (std::filesystem::is_regular_file(path, ignored)) std::filesystem::remove(path, ignored);
  if (sink.write_errno != 0) throw ProgramError(ErrorNumberFromErrno(sink.write_errno));
  if (close_errno != 0) throw ProgramError(ErrorNumberFromErrno(close_errno));
  throw ProgramError(kDeviceIoError);
}

}  // namespace lobemap
