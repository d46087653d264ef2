#pragma once
// The services every action of the program is written against: mode and screen, text output,
// keyboard, drawing, the bell and the one file channel. The console draws into its own Screen
// and hands it to a Display; it never knows which front end is behind that.

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "console/display.h"
#include "console/file_channel.h"
#include "console/font.h"
#include "console/screen.h"

namespace lobemap {

// Solid line style: every pixel drawn.
inline constexpr unsigned kSolid = 0xFFFF;
// Foreground colour, where a drawing call takes a colour.
inline constexpr int kForeground = -1;

class Console {
 public:
  explicit Console(Display& display, const Font& font = Font::Default());

  // Mode and screen.
  void SetGraphicsMode();  // 5 (graphics unavailable) where the display has no graphics
  void SetTextMode();
  void ClearScreen();
  void SetColor(int fg);
  void MoveCursor(int row, int col);

  // Text output at the cursor, in the foreground colour, on black cells. Texts are code page
  // 437 bytes.
  void PrintText(std::string_view s);
  void PrintLine(std::string_view s = {});
  void PrintNumber(float x);
  void PrintNumberLine(float x);
  void PrintUsing(std::string_view picture, float x);

  // Keyboard.
  void BindFunctionKey(int n, std::string_view text);
  std::string PollKey();  // "" when no key is waiting; never waits
  // One item typed on the keyboard after prompt and "? ": a text item (blanks around it
  // removed) or a number (an empty line is 0). Repeats with "Redo from start" until it fits.
  void ReadField(std::string_view prompt, std::string& item);
  void ReadField(std::string_view prompt, float& item);
  std::string ReadWholeLine(std::string_view prompt);

  // Drawing, in pixels or in world coordinates while a world window is in force.
  void DrawLine(float x1, float y1, float x2, float y2, int color = kForeground,
                unsigned style = kSolid);
  // The line from the last point referenced.
  void DrawLineTo(float x2, float y2, int color = kForeground, unsigned style = kSolid);
  void DrawBox(float x1, float y1, float x2, float y2, int color = kForeground);
  void DrawCircle(float x, float y, float r, int color = kForeground);
  void PlotPoint(float x, float y);
  void SetWorldWindow(float x1, float y1, float x2, float y2);
  void Beep();

  // Files, on the one channel.
  std::string FileExists(std::string_view name) { return lobemap::FileExists(name); }
  FileChannel& file() { return file_; }

  // For front ends, tests and tools.
  const Screen& screen() const { return screen_; }
  ScreenMode mode() const { return screen_.mode; }
  int color() const { return fg_; }
  int cursor_row() const { return row_; }
  int cursor_col() const { return col_; }
  // Shows the screen now (the console also does so before it waits for a key).
  void Present();

 private:
  struct Point {
    float x, y;
  };
  struct PixelPoint {
    int x, y;
  };
  // World (or pixel) coordinates to a pixel.
  int pixel_x(float x) const;
  int pixel_y(float y) const;
  void put_char(unsigned char ch);
  void new_line();
  void draw_cell(int row, int col, unsigned char ch);
  void erase_last_echo();  // the cell before the cursor, for backspace editing
  void plot_pixels_of_line(int x1, int y1, int x2, int y2, int color, unsigned style);
  void plot_line_steps(int x1, int y1, int x2, int y2, int color, unsigned style);
  void draw_line_from(PixelPoint from, float x2, float y2, int color, unsigned style);
  void set_last_point(Point world, PixelPoint pixel);
  int resolve_color(int color) const;
  std::optional<Key> next_key(bool wait);
  std::string read_line();  // echoed, with backspace editing, up to Enter
  // Reads lines after prompt and "? " until `accept` takes one.
  template <typename Accept>
  void read_item(std::string_view prompt, Accept accept);

  Display& display_;
  const Font& font_;
  Screen screen_;
  int fg_ = 15;
  int row_ = 1;
  int col_ = 1;
  struct WorldWindow {
    float x1, y1, x2, y2;
  };
  std::optional<WorldWindow> window_;
  Point last_point_{0, 0};
  // The pixel of last_point_ under the world window in force when it was referenced; none
  // until a drawing call works it out, and again after the window changes.
  std::optional<PixelPoint> last_pixel_;
  std::array<std::string, 10> bindings_;
  std::deque<unsigned char> pending_;       // the rest of a function key's text
  std::optional<std::uint64_t> presented_;  // raster generation last handed to the display
  FileChannel file_;
};

}  // namespace lobemap
