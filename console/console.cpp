#include "console/console.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

#include "model/checked_math.h"
#include "model/number_format.h"
#include "model/program_error.h"
#include "console/text_functions.h"

namespace lobemap {

namespace {

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;
constexpr int kTextModeRows = 25;
constexpr int kGraphicsRows = 30;
constexpr std::size_t kBindingLength = 15;
// The longest keyboard entry; a key typed beyond it only sounds the bell.
constexpr std::size_t kMaxEntryLength = 255;
// A pixel coordinate further off the screen than this is taken as an overflow.
constexpr float kPixelLimit = 1e7f;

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

constexpr unsigned char kEnterChar = '\r';
constexpr unsigned char kBackspaceChar = '\b';
constexpr unsigned char kEscapeChar = 0x1B;

[[noreturn]] void IllegalCall() {
  throw ProgramError(kIllegalFunctionCall);
}

[[noreturn]] void PixelOverflow() {
  throw ProgramError(kOverflow);
}

// A coordinate already in pixels (still single precision) to the nearest pixel.
inline int ToPixel(float v) {
  if (!(std::fabs(v) <= kPixelLimit)) PixelOverflow();  // an infinity or a NaN fails too
  return RoundToInt(static_cast<double>(v));
}

// A world coordinate to pixels along one axis of the window: (v - low) * pixels / extent, in
// single precision in that order.
float WorldToPixels(float v, float low, float pixels, float extent) {
  float offset = v - low;
  float scaled = offset * pixels;
  return scaled / extent;
}

// The text an extended key delivers, as the keyboard buffer has always held it: a zero byte,
// then the key's scan code.
std::string ExtendedKey(int scan_code) {
  return std::string{'\0', static_cast<char>(scan_code)};
}

std::string NamedKeyText(NamedKey key) {
  switch (key) {
    case NamedKey::kEnter:
      return std::string(1, static_cast<char>(kEnterChar));
    case NamedKey::kBackspace:
      return std::string(1, static_cast<char>(kBackspaceChar));
    case NamedKey::kEscape:
      return std::string(1, static_cast<char>(kEscapeChar));
    case NamedKey::kUp:
      return ExtendedKey(0x48);
    case NamedKey::kDown:
      return ExtendedKey(0x50);
    case NamedKey::kLeft:
      return ExtendedKey(0x4B);
    case NamedKey::kRight:
      return ExtendedKey(0x4D);
    case NamedKey::kNone:
      break;
  }
  return "";
}

// Floor of a / b for b > 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

bool OnRaster(int x, int y) {
  return x >= 0 && y >= 0 && x < Raster::kWidth && y < Raster::kHeight;
}

// The steps i for which start + sign * i lies within 0 to size - 1, narrowed into [lo, hi].
void KeepStepsOnAxis(std::int64_t start, int sign, std::int64_t size, std::int64_t& lo,
                     std::int64_t& hi) {
  if (sign > 0) {
    lo = std::max(lo, -start);
    hi = std::min(hi, size - 1 - start);
  } else {
    lo = std::max(lo, start - (size - 1));
    hi = std::min(hi, start);
  }
}

// A typed text item, or nothing when the line holds more than one item.
std::optional<std::string> TextItem(std::string_view line) {
  std::size_t start = line.find_first_not_of(' ');
  if (start != std::string_view::npos && line[start] == '"') {
    std::size_t close = line.find('"', start + 1);
    if (close == std::string_view::npos) return Trim(line.substr(start + 1));
    if (line.find_first_not_of(' ', close + 1) != std::string_view::npos) return std::nullopt;
    return Trim(line.substr(start + 1, close - start - 1));
  }
  if (line.find(',') != std::string_view::npos) return std::nullopt;
  return Trim(line);
}

// A typed number, or nothing when the line is not one number that fits a single.
std::optional<float> NumberItem(std::string_view line) {
  if (Trim(line).empty()) return 0.0f;
  if (!IsWholeNumber(line)) return std::nullopt;
  // A number too large to read, or to hold as a single, is a mistyped entry like any other.
  const std::optional<double> value = ReadDouble(line);
  if (!value || !(std::fabs(*value) <= static_cast<double>(std::numeric_limits<float>::max()))) {
    return std::nullopt;
  }
  return ToSingle(*value);
}

}  // namespace

Console::Console(Display& display, const Font& font) : display_(display), font_(font) {
  screen_.mode = ScreenMode::kText;
  screen_.text.reset(kTextModeRows);
}

// ---- Mode and screen ----

void Console::SetGraphicsMode() {
  if (screen_.mode == ScreenMode::kGraphics) return;
  if (!display_.has_graphics()) {
    throw ProgramError(kIllegalFunctionCall, /*graphics_unavailable=*/true);
  }
  screen_.mode = ScreenMode::kGraphics;
  screen_.raster.clear(0);
  screen_.text.reset(kGraphicsRows);
  row_ = 1;
  col_ = 1;
  window_.reset();
  last_pixel_.reset();
}

void Console::SetTextMode() {
  screen_.mode = ScreenMode::kText;
  screen_.raster.clear(0);
  screen_.text.reset(kTextModeRows);
  row_ = 1;
  col_ = 1;
}

void Console::ClearScreen() {
  screen_.raster.clear(0);
  screen_.text.reset(screen_.text.rows());
  row_ = 1;
  col_ = 1;
}

void Console::SetColor(int fg) {
  if (fg < 0 || fg > 15) IllegalCall();
  fg_ = fg;
}

void Console::MoveCursor(int row, int col) {
  if (row < 1 || row > screen_.text.rows() || col < 1 || col > TextGrid::kColumns) IllegalCall();
  row_ = row;
  col_ = col;
}

// ---- Text output ----

void Console::draw_cell(int row, int col, unsigned char ch) {
  const int left = (col - 1) * kCellWidth;
  const int top = (row - 1) * kCellHeight;
  const auto fg = static_cast<std::uint8_t>(fg_);
  if (left >= 0 && top >= 0 && left + kCellWidth <= Raster::kWidth &&
      top + kCellHeight <= Raster::kHeight) {
    // The whole cell lies on the raster: each glyph row goes in as eight bytes at once, the
    // masks of its set bits taken with the colour in every byte.
    const std::uint64_t fg_bytes = fg * 0x0101010101010101ull;
    std::uint8_t* cell = screen_.raster.mutable_pixels() + top * Raster::kWidth + left;
#pragma GCC unroll 16
    for (int y = 0; y < kCellHeight; ++y) {
      std::uint64_t lit = 0;
      std::memcpy(&lit, kGlyphRowMasks[font_.row_bits(ch, y)].data(), sizeof lit);
      lit &= fg_bytes;
      std::memcpy(cell + y * Raster::kWidth, &lit, sizeof lit);
    }
    screen_.raster.touch();
    screen_.text.put(row, col, ch);
    return;
  }
  for (int y = 0; y < kCellHeight; ++y) {
    const std::array<std::uint8_t, kCellWidth>& lit = kGlyphRowMasks[font_.row_bits(ch, y)];
    std::array<std::uint8_t, kCellWidth> colors;
    for (std::size_t x = 0; x < colors.size(); ++x) colors[x] = lit[x] & fg;
    screen_.raster.set_span(left, top + y, colors);
  }
  screen_.text.put(row, col, ch);
}

void Console::new_line() {
  col_ = 1;
  if (row_ < screen_.text.rows()) {
    ++row_;
    return;
  }
  screen_.text.scroll_up();
  screen_.raster.scroll_up(0, screen_.text.rows() * kCellHeight, kCellHeight);
}

void Console::put_char(unsigned char ch) {
  // The cursor may stand just past column 80; the next character wraps to the next row.
  if (col_ > TextGrid::kColumns) new_line();
  draw_cell(row_, col_, ch);
  ++col_;
}

void Console::PrintText(std::string_view s) {
  for (char c : s) put_char(static_cast<unsigned char>(c));
}

void Console::PrintLine(std::string_view s) {
  PrintText(s);
  new_line();
}

void Console::PrintNumber(float x) {
  PrintText(FormatFree(x) + " ");
}

void Console::PrintNumberLine(float x) {
  PrintNumber(x);
  new_line();
}

void Console::PrintUsing(std::string_view picture, float x) {
  PrintText(FormatUsing(picture, x));
}

// ---- Keyboard ----

void Console::BindFunctionKey(int n, std::string_view text) {
  if (n < 1 || n > static_cast<int>(bindings_.size())) IllegalCall();
  bindings_[static_cast<std::size_t>(n - 1)] = std::string(text.substr(0, kBindingLength));
}

std::optional<Key> Console::next_key(bool wait) {
  if (wait || presented_ != screen_.raster.generation()) Present();
  return display_.next_key(wait);
}

std::string Console::PollKey() {
  if (pending_.empty()) {
    std::optional<Key> key = next_key(false);
    if (!key) return "";
    switch (key->kind) {
      case Key::Kind::kChar:
        return std::string(1, static_cast<char>(key->ch));
      case Key::Kind::kNamed:
        return NamedKeyText(key->named);
      case Key::Kind::kFunction:
        if (key->function < 1 || key->function > static_cast<int>(bindings_.size())) return "";
        const std::string& text = bindings_[static_cast<std::size_t>(key->function - 1)];
        if (text.empty()) return ExtendedKey(0x3A + key->function);  // F1 0x3B to F10 0x44
        pending_.insert(pending_.end(), text.begin(), text.end());
        break;
    }
  }
  std::string next(1, static_cast<char>(pending_.front()));
  pending_.pop_front();
  return next;
}

void Console::erase_last_echo() {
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
    for (int x = 0; x < kCellWidth; ++x) screen_.raster.set(left + x, top + y, 0);
  }
  screen_.text.put(row_, col_, ' ');
}

std::string Console::read_line() {
  std::string entry;
  for (;;) {
    unsigned char ch = 0;
    if (!pending_.empty()) {
      ch = pending_.front();
      pending_.pop_front();
    } else {
      std::optional<Key> key = next_key(true);
      if (!key) continue;
      if (key->kind == Key::Kind::kFunction) {
        // A bound function key types its text into the entry; an unbound one does nothing.
        if (key->function >= 1 && key->function <= static_cast<int>(bindings_.size())) {
          const std::string& text = bindings_[static_cast<std::size_t>(key->function - 1)];
          pending_.insert(pending_.end(), text.begin(), text.end());
        }
        continue;
      }
      if (key->kind == Key::Kind::kNamed) {
        std::string text = NamedKeyText(key->named);
        if (text.size() != 1) continue;  // cursor keys do not edit the entry
        ch = static_cast<unsigned char>(text[0]);
      } else {
        ch = key->ch;
      }
    }
    if (ch == kEnterChar) {
      new_line();
      return entry;
    }
    if (ch == kBackspaceChar || ch == kEscapeChar) {
      // Backspace removes the last character, Escape the whole entry.
      do {
        if (entry.empty()) break;
        entry.pop_back();
        erase_last_echo();
      } while (ch == kEscapeChar);
      continue;
    }
    if (ch < 32) continue;
    if (entry.size() >= kMaxEntryLength) {
      Beep();
      continue;
    }
    put_char(ch);
    entry.push_back(static_cast<char>(ch));
  }
}

template <typename Accept>
void Console::read_item(std::string_view prompt, Accept accept) {
  for (;;) {
    PrintText(prompt);
    PrintText("? ");
    if (accept(read_line())) return;
    PrintLine("Redo from start");
  }
}

void Console::ReadField(std::string_view prompt, std::string& item) {
  read_item(prompt, [&item](const std::string& line) {
    std::optional<std::string> text = TextItem(line);
    if (text) item = std::move(*text);
    return text.has_value();
  });
}

void Console::ReadField(std::string_view prompt, float& item) {
  read_item(prompt, [&item](const std::string& line) {
    std::optional<float> number = NumberItem(line);
    if (number) item = *number;
    return number.has_value();
  });
}

std::string Console::ReadWholeLine(std::string_view prompt) {
  PrintText(prompt);
  return read_line();
}

// ---- Drawing ----

inline int Console::pixel_x(float x) const {
  if (!window_) return ToPixel(x);
  return ToPixel(WorldToPixels(x, window_->x1, 639.0f, window_->x2 - window_->x1));
}

inline int Console::pixel_y(float y) const {
  if (!window_) return ToPixel(y);
  return ToPixel(WorldToPixels(y, window_->y1, 479.0f, window_->y2 - window_->y1));
}

int Console::resolve_color(int color) const {
  if (color == kForeground) return fg_;
  if (color < kForeground || color > 15) IllegalCall();
  return color;
}

namespace {

// A solid line whose two ends lie on the raster, written straight into the pixel rows: the
// same pixels as the general loop of plot_line_steps, without a bounds check, a style
// test or a change count for each pixel.
void PlotSolidLineOnRaster(Raster& raster, int x1, int y1, int x2, int y2, std::uint8_t color) {
  const int dx = std::abs(x2 - x1);
  const int dy = std::abs(y2 - y1);
  const std::ptrdiff_t step_x = x2 >= x1 ? 1 : -1;
  const std::ptrdiff_t step_y = y2 >= y1 ? Raster::kWidth : -Raster::kWidth;
  const bool x_major = dx >= dy;
  const int major = x_major ? dx : dy;
  const int minor = x_major ? dy : dx;
  const std::ptrdiff_t major_step = x_major ? step_x : step_y;
  const std::ptrdiff_t minor_step = x_major ? step_y : step_x;
  const int denominator = 2 * std::max(major, 1);
  int remainder = major;
  std::uint8_t* pixels = raster.mutable_pixels();
  std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y1) * Raster::kWidth + x1;
  for (int i = 0; i <= major; ++i) {
    pixels[at] = color;
    at += major_step;
    remainder += 2 * minor;
    if (remainder >= denominator) {
      remainder -= denominator;
      at += minor_step;
    }
  }
  raster.touch();
}

}  // namespace

// Bresenham's line from (x1, y1) to (x2, y2), both end points included: step i of the major
// axis moves the other coordinate by round(i * minor / major), halves toward the end point.
// Only the steps that can land on the raster are visited; the style mask keeps its phase
// (bit 15 for step 0, bit 14 for step 1, and so on, repeating every 16 steps).
void Console::plot_line_steps(int x1, int y1, int x2, int y2, int color, unsigned style) {
  const std::int64_t dx = std::abs(static_cast<std::int64_t>(x2) - x1);
  const std::int64_t dy = std::abs(static_cast<std::int64_t>(y2) - y1);
  const int sx = x2 >= x1 ? 1 : -1;
  const int sy = y2 >= y1 ? 1 : -1;
  const bool x_major = dx >= dy;
  const std::int64_t major = x_major ? dx : dy;
  const std::int64_t minor = x_major ? dy : dx;
  const std::int64_t major_start = x_major ? x1 : y1;
  const std::int64_t minor_start = x_major ? y1 : x1;
  const int major_sign = x_major ? sx : sy;
  const int minor_sign = x_major ? sy : sx;
  const std::int64_t major_size = x_major ? Raster::kWidth : Raster::kHeight;
  const std::int64_t minor_size = x_major ? Raster::kHeight : Raster::kWidth;

  std::int64_t lo = 0;
  std::int64_t hi = major;
  // A line whose two ends lie on the raster lies on it all along; only other lines are cut.
  if (!OnRaster(x1, y1) || !OnRaster(x2, y2)) {
    KeepStepsOnAxis(major_start, major_sign, major_size, lo, hi);
    // The minor offset of step i lies within half a pixel of i * minor / major, so the steps
    // whose minor coordinate is on the raster lie inside these bounds, with a margin.
    std::int64_t offset_lo = 0;
    std::int64_t offset_hi = major;
    KeepStepsOnAxis(minor_start, minor_sign, minor_size, offset_lo, offset_hi);
    if (minor == 0) {
      if (offset_lo > 0) return;  // the line runs along a row or column off the raster
    } else {
      lo = std::max(lo, FloorDiv((offset_lo - 1) * major, minor));
      hi = std::min(hi, FloorDiv((offset_hi + 1) * major, minor) + 1);
    }
  }

  // The minor offset of step i is floor((2 i minor + major) / (2 major)). It is worked out
  // once for the first step and then carried along: each step adds 2 minor to the remainder,
  // and as minor <= major the offset grows by at most one.
  const auto c = static_cast<std::uint8_t>(color);
  const std::int64_t denominator = 2 * std::max<std::int64_t>(major, 1);
  std::int64_t offset = 0;  // step 0
  std::int64_t remainder = major;
  if (lo > 0) {
    offset = FloorDiv(2 * lo * minor + major, denominator);
    remainder = 2 * lo * minor + major - offset * denominator;
  }
  for (std::int64_t i = lo; i <= hi; ++i) {
    if (((style >> (15 - i % 16)) & 1u) != 0) {
      const std::int64_t a = major_start + major_sign * i;
      const std::int64_t b = minor_start + minor_sign * offset;
      const auto px = static_cast<int>(x_major ? a : b);
      const auto py = static_cast<int>(x_major ? b : a);
      screen_.raster.set(px, py, c);
    }
    remainder += 2 * minor;
    if (remainder >= denominator) {
      remainder -= denominator;
      ++offset;
    }
  }
}

inline void Console::plot_pixels_of_line(int x1, int y1, int x2, int y2, int color,
                                         unsigned style) {
  if (style == kSolid && OnRaster(x1, y1) && OnRaster(x2, y2)) {
    PlotSolidLineOnRaster(screen_.raster, x1, y1, x2, y2, static_cast<std::uint8_t>(color));
  } else {
    plot_line_steps(x1, y1, x2, y2, color, style);
  }
}

inline void Console::set_last_point(Point world, PixelPoint pixel) {
  last_point_ = world;
  last_pixel_ = pixel;
}

inline void Console::draw_line_from(PixelPoint from, float x2, float y2, int color,
                                    unsigned style) {
  const PixelPoint to{pixel_x(x2), pixel_y(y2)};
  plot_pixels_of_line(from.x, from.y, to.x, to.y, color, style);
  set_last_point({x2, y2}, to);
}

void Console::DrawLine(float x1, float y1, float x2, float y2, int color, unsigned style) {
  const int c = resolve_color(color);
  const PixelPoint from{pixel_x(x1), pixel_y(y1)};
  draw_line_from(from, x2, y2, c, style);
}

void Console::DrawLineTo(float x2, float y2, int color, unsigned style) {
  const int c = resolve_color(color);
  // The last point's pixel as it was worked out when the point was referenced, unless the
  // world window has changed since.
  const PixelPoint from =
      last_pixel_ ? *last_pixel_ : PixelPoint{pixel_x(last_point_.x), pixel_y(last_point_.y)};
  draw_line_from(from, x2, y2, c, style);
}

void Console::DrawBox(float x1, float y1, float x2, float y2, int color) {
  const int c = resolve_color(color);
  const int left = pixel_x(x1);
  const int top = pixel_y(y1);
  const int right = pixel_x(x2);
  const int bottom = pixel_y(y2);
  plot_pixels_of_line(left, top, right, top, c, kSolid);
  plot_pixels_of_line(right, top, right, bottom, c, kSolid);
  plot_pixels_of_line(right, bottom, left, bottom, c, kSolid);
  plot_pixels_of_line(left, bottom, left, top, c, kSolid);
  set_last_point({x2, y2}, {right, bottom});
}

// The midpoint circle: one octant stepped, mirrored into the other seven, aspect 1.
void Console::DrawCircle(float x, float y, float r, int color) {
  if (r < 0) IllegalCall();
  const int c = resolve_color(color);
  const int cx = pixel_x(x);
  const int cy = pixel_y(y);
  const int radius =
      window_ ? ToPixel(WorldToPixels(r, 0.0f, 639.0f, window_->x2 - window_->x1)) : ToPixel(r);
  set_last_point({x, y}, {cx, cy});
  Raster& raster = screen_.raster;
  const auto ci = static_cast<std::uint8_t>(c);
  if (cx + radius < 0 || cx - radius >= Raster::kWidth || cy + radius < 0 ||
      cy - radius >= Raster::kHeight) {
    return;
  }
  if (radius == 0) {
    raster.set(cx, cy, ci);
    return;
  }
  int dx = radius;
  int dy = 0;
  int err = 1 - radius;
  while (dx >= dy) {
    raster.set(cx + dx, cy + dy, ci);
    raster.set(cx - dx, cy + dy, ci);
    raster.set(cx + dx, cy - dy, ci);
    raster.set(cx - dx, cy - dy, ci);
    raster.set(cx + dy, cy + dx, ci);
    raster.set(cx - dy, cy + dx, ci);
    raster.set(cx + dy, cy - dx, ci);
    raster.set(cx - dy, cy - dx, ci);
    ++dy;
    if (err < 0) {
      err += 2 * dy + 1;
    } else {
      --dx;
      err += 2 * (dy - dx) + 1;
    }
  }
}

void Console::PlotPoint(float x, float y) {
  const int px = pixel_x(x);
  const int py = pixel_y(y);
  screen_.raster.set(px, py, static_cast<std::uint8_t>(fg_));
  set_last_point({x, y}, {px, py});
}

void Console::SetWorldWindow(float x1, float y1, float x2, float y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (x1 == x2 || y1 == y2) IllegalCall();
  CheckSingle(x2 - x1);
  CheckSingle(y2 - y1);
  window_ = WorldWindow{x1, y1, x2, y2};
  last_pixel_.reset();
}

void Console::Beep() {
  display_.beep();
}

void Console::Present() {
  display_.present(screen_);
  presented_ = screen_.raster.generation();
}

}  // namespace lobemap
