#pragma once
// The services every action of the program is written against: mode and screen, text output,
// keyboard, drawing, the bell and the one file channel. The console draws into its own Screen
// and hands it to a Display; it never knows which front end is behind that. It is a small
// composition of the parts that do the work: the text printer, the plotter, the keyboard
// buffer and the line editor.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/display.h"
#include "console/font.h"
#include "console/key_buffer.h"
#include "console/pixel_line.h"
#include "console/plotter.h"
#include "console/screen.h"
#include "console/text_printer.h"
#include "files/file_channel.h"

namespace lobemap {

// Foreground colour, where a drawing call takes a colour.
inline constexpr int kForeground = -1;

class Console {
 public:
  // `folder` is where the program's files are ("" for the current directory).
  explicit Console(Display& display, const Font& font = Font::Default(), std::string folder = {});
  // A console that shows what `other` shows, with its cursor, colour, world window, last
  // point and key bindings, on `display`, which has been shown nothing yet: for runs that start
  // many sessions from one start-up screen. `other` must have no file open (std::logic_error).
  Console(const Console& other, Display& display);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Mode and screen.
  void SetGraphicsMode();  // 5 (graphics unavailable) where the display has no graphics
  void SetTextMode();
  void ClearScreen();
  void SetColor(int fg);
  void MoveCursor(int row, int col) { text_.MoveTo(row, col); }

  // Text output at the cursor, in the foreground colour, on black cells. Texts are code page
  // 437 bytes.
  void PrintText(std::string_view s) { text_.Print(s); }
  void PrintLine(std::string_view s = {});
  void PrintNumber(float x) { text_.PrintNumber(x); }
  void PrintNumberLine(float x);
  void PrintUsing(std::string_view picture, float x) { text_.PrintUsing(picture, x); }

  // Keyboard.
  void BindFunctionKey(int n, std::string_view text) { keys_.Bind(n, text); }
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
  std::string FileExists(std::string_view name) {
    return lobemap::FileExists(name, file_.folder());
  }
  FileChannel& file() { return file_; }

  // For front ends, tests and tools.
  const Screen& screen() const { return screen_; }
  ScreenMode mode() const { return screen_.mode; }
  int color() const { return text_.color(); }
  int cursor_row() const { return text_.row(); }
  int cursor_col() const { return text_.col(); }
  // Shows the screen now (the console also does so before it waits for a key).
  void Present();

 private:
  // A drawing call's colour as a palette index: kForeground is the foreground colour, and
  // anything outside the palette is error 5.
  std::uint8_t resolve_color(int color) const;
  void reset_screen(ScreenMode mode, int rows);
  std::optional<Key> next_key(bool wait);
  std::string read_line();  // echoed, with backspace editing, up to Enter
  // Reads lines after prompt and "? " until `accept` takes one.
  template <typename Accept>
  void read_item(std::string_view prompt, Accept accept);

  Display& display_;
  Screen screen_;
  TextPrinter text_;
  Plotter plotter_;
  KeyBuffer keys_;
  std::optional<std::uint64_t> presented_;  // raster generation last handed to the display
  FileChannel file_;
};

}  // namespace lobemap
