#include "console/raster.h"

#include <algorithm>
#include <cstring>

#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif
#ifndef ASAN_POISON_MEMORY_REGION
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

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

namespace {

constexpr std::size_t kPixelCount = static_cast<std::size_t>(Raster::kWidth) * Raster::kHeight;

// The pixels of the raster last destroyed on this thread, kept for the next one made: a run
// that makes a fresh console for each of many short sessions (the fuzz targets, the soak, the
// tests) then clears one block in place instead of having a new one mapped, faulted in and
// unmapped each time, which is most of the cost of a short session under the address
// checker. The kept block is marked unusable to that checker until it is handed out again.
struct SparePixels {
  std::vector<std::uint8_t> pixels;
  ~SparePixels();
};
thread_local SparePixels spare;
// Set once the thread's spare block is destroyed: a raster that outlives it (a static one, at
// the process's end) frees its own pixels. Plain data, so it lives as long as the thread.
thread_local bool spare_gone = false;
SparePixels::~SparePixels() {
  if (!pixels.empty()) ASAN_UNPOISON_MEMORY_REGION(pixels.data(), pixels.size());
  spare_gone = true;
}

// A block of the raster's size, the spare one if there is one (holding what it held).
std::vector<std::uint8_t> TakePixels() {
  if (spare_gone || spare.pixels.size() != kPixelCount)
    return std::vector<std::uint8_t>(kPixelCount, 0);
  std::vector<std::uint8_t> pixels = std::move(spare.pixels);
  spare.pixels = {};
  ASAN_UNPOISON_MEMORY_REGION(pixels.data(), pixels.size());
  return pixels;
}

std::vector<std::uint8_t> BlankPixels() {
  std::vector<std::uint8_t> pixels = TakePixels();
  std::fill(pixels.begin(), pixels.end(), std::uint8_t{0});
  return pixels;
}

// A copy of `from`, in one plain copy (a vector's own copy is a memmove, which the address
// checker makes many times slower).
std::vector<std::uint8_t> CopyPixels(const std::vector<std::uint8_t>& from) {
  if (from.size() != kPixelCount) return from;  // moved from
  std::vector<std::uint8_t> pixels = TakePixels();
  std::memcpy(pixels.data(), from.data(), kPixelCount);
  return pixels;
}

void KeepPixels(std::vector<std::uint8_t>& pixels) {
  if (spare_gone || pixels.size() != kPixelCount) return;  // moved from, or too late
  if (!spare.pixels.empty()) ASAN_UNPOISON_MEMORY_REGION(spare.pixels.data(), spare.pixels.size());
  ASAN_POISON_MEMORY_REGION(pixels.data(), pixels.size());
  spare.pixels = std::move(pixels);
}

}  // namespace

Raster::Raster() : pixels_(BlankPixels()) {}
Raster::Raster(const Raster& other)
    : pixels_(CopyPixels(other.pixels_)), generation_(other.generation_) {}
Raster::Raster(Raster&& other) noexcept = default;
Raster& Raster::operator=(const Raster& other) {
  if (this == &other) return *this;
  if (pixels_.size() == kPixelCount && other.pixels_.size() == kPixelCount) {
    std::memcpy(pixels_.data(), other.pixels_.data(), kPixelCount);
  } else {
    pixels_ = other.pixels_;
  }
  generation_ = other.generation_;
  return *this;
}
Raster& Raster::operator=(Raster&& other) noexcept = default;
Raster::~Raster() {
  KeepPixels(pixels_);
}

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
