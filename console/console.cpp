/*
 * Ties text output, plotting and typing to one Screen. Text and drawings go into it, and the
 * display sees them only when Present hands it over, which a request for a key also does when
 * needed. Line entry takes characters from the key buffer first, then from the display, and feeds
 * them to a LineEditor until the entry is complete; the field readers repeat that until the line
 * parses.
 */
#include "console/console.h"

#include <stdexcept>
#include <utility>

#include "console/entry_items.h"
#include "console/line_editor.h"
#include "console/world_window.h"
#include "model/program_error.h"

namespace lobemap {

namespace {

constexpr int kTextModeRows = 25;
constexpr int kGraphicsRows = 30;

[[noreturn]] void IllegalCall() {
  throw ProgramError(kIllegalFunctionCall);
}

}  // namespace

Console::Console(Display& display, const Font& font, std::string folder)
    : display_(display), text_(screen_, font), plotter_(screen_.raster), file_(std::move(folder)) {
  reset_screen(ScreenMode::kText, kTextModeRows);
}

// text_ and plotter_ are attached to this console's own screen_, which is declared ahead of them
// so that it is built first. presented_ stays empty, so the first request for a key shows the
// copied screen.
Console::Console(const Console& other, Display& display)
    : display_(display),
      screen_(other.screen_),
      text_(other.text_, screen_),
      plotter_(other.plotter_, screen_.raster),
      keys_(other.keys_),
      file_(other.file_.folder()) {
  if (other.file_.is_open()) throw std::logic_error("a console with a file open is not copied");
}

// ---- Mode and screen ----

void Console::reset_screen(ScreenMode mode, int rows) {
  screen_.mode = mode;
  screen_.raster.clear(0);
  screen_.text.reset(rows);
  text_.Home();
}

void Console::SetGraphicsMode() {
  // A repeated call clears nothing, so the picture and the world window survive; SetTextMode has
  // no such test and always clears.
  if (screen_.mode == ScreenMode::kGraphics) return;
  // Tested before the reset, so a refusal leaves the text screen as it was.
  if (!display_.has_graphics()) {
    throw ProgramError(kIllegalFunctionCall, /*graphics_unavailable=*/true);
  }
  reset_screen(ScreenMode::kGraphics, kGraphicsRows);
  plotter_.ResetWindow();
}

void Console::SetTextMode() {
  reset_screen(ScreenMode::kText, kTextModeRows);
}

void Console::ClearScreen() {
  reset_screen(screen_.mode, screen_.text.rows());
}

void Console::SetColor(int fg) {
  if (fg < 0 || fg > 15) IllegalCall();
  text_.set_color(fg);
}

// ---- Text output ----

void Console::PrintLine(std::string_view s) {
  text_.Print(s);
  text_.NewLine();
}

void Console::PrintNumberLine(float x) {
  text_.PrintNumber(x);
  text_.NewLine();
}

// ---- Keyboard ----

std::optional<Key> Console::next_key(bool wait) {
  // A wait always shows the screen; a poll does so only when the raster's generation differs from
  // the one last shown.
  if (wait || presented_ != screen_.raster.generation()) Present();
  return display_.next_key(wait);
}

std::string Console::PollKey() {
  if (std::optional<unsigned char> ch = keys_.TakePending()) {
    return std::string(1, static_cast<char>(*ch));
  }
  const std::optional<Key> key = next_key(false);
  return key ? keys_.PollText(*key) : "";
}

std::string Console::read_line() {
  LineEditor editor(text_);
  for (;;) {
    std::optional<unsigned char> ch = keys_.TakePending();
    if (!ch) {
      const std::optional<Key> key = next_key(true);
      if (!key) continue;
      ch = keys_.EntryChar(*key);
      if (!ch) continue;
    }
    switch (editor.Type(*ch)) {
      case LineEditor::Outcome::kEntered:
        return editor.entry();
      case LineEditor::Outcome::kFull:
        Beep();
        break;
      case LineEditor::Outcome::kTyped:
        break;
    }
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
    // item is assigned only from an accepted line, so a refused one leaves the caller's value
    // alone.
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

std::uint8_t Console::resolve_color(int color) const {
  // kForeground is -1 and would pass the range test below, so it has to be replaced first: cast to
  // a palette index it would become 255. -2 and 16 are refused.
  if (color == kForeground) return static_cast<std::uint8_t>(text_.color());
  if (color < kForeground || color > 15) IllegalCall();
  return static_cast<std::uint8_t>(color);
}

void Console::DrawLine(float x1, float y1, float x2, float y2, int color, unsigned style) {
  plotter_.Line(x1, y1, x2, y2, resolve_color(color), style);
}

void Console::DrawLineTo(float x2, float y2, int color, unsigned style) {
  plotter_.LineTo(x2, y2, resolve_color(color), style);
}

void Console::DrawBox(float x1, float y1, float x2, float y2, int color) {
  plotter_.Box(x1, y1, x2, y2, resolve_color(color));
}

void Console::DrawCircle(float x, float y, float r, int color) {
  plotter_.Circle(x, y, r, resolve_color(color));
}

void Console::PlotPoint(float x, float y) {
  plotter_.Point(x, y, static_cast<std::uint8_t>(text_.color()));
}

void Console::SetWorldWindow(float x1, float y1, float x2, float y2) {
  plotter_.SetWindow(MakeWorldWindow(x1, y1, x2, y2));
}

void Console::Beep() {
  display_.beep();
}

void Console::Present() {
  display_.present(screen_);
  // Recorded after the display returns, so a screen whose presenting threw still counts as not
  // shown.
  presented_ = screen_.raster.generation();
}

}  // namespace lobemap
