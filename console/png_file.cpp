#include "console/png_file.h"

#include <png.h>

#include <atomic>
#include <cerrno>
#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include "files/replacing_file.h"
#include "model/program_error.h"

namespace lobemap {

namespace {

std::atomic<bool> fast_compression{false};

// Where the encoder's bytes go: memory, so that the file is written whole in one place.
struct Sink {
  unsigned char* data;
  std::size_t size;
  std::size_t capacity;
};

void WriteBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
  if (sink->size + length > sink->capacity) {
    std::size_t capacity = sink->capacity * 2 + length;
    void* grown = std::realloc(sink->data, capacity);
    if (grown == nullptr) png_error(png, "out of memory");
    sink->data = static_cast<unsigned char*>(grown);
    sink->capacity = capacity;
  }
  std::memcpy(sink->data + sink->size, data, length);
  sink->size += length;
}

void FlushBytes(png_structp) {}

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
  png_set_compression_level(png, fast_compression ? 1 : 9);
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

std::string EncodePng(const Raster& raster) {
  Sink sink{nullptr, 0, 0};
  const bool encoded = Encode(raster, sink);
  std::string bytes;
  if (encoded) bytes.assign(reinterpret_cast<const char*>(sink.data), sink.size);
  std::free(sink.data);
  if (!encoded) throw ProgramError(kOutOfMemory);
  return bytes;
}

FastPngCompression::FastPngCompression() : previous_(fast_compression.exchange(true)) {}

FastPngCompression::~FastPngCompression() {
  fast_compression = previous_;
}

void WritePng(const Raster& raster, const std::string& path) {
  const std::string bytes = EncodePng(raster);
  try {
    ReplaceFile(path, bytes);
  } catch (const FileWriteError& e) {
    throw ProgramError(ErrorNumberOfWrite(e));
  }
}

}  // namespace lobemap
