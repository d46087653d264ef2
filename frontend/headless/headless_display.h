#pragma once
// The display of lobemap-script: keys come from a parsed key script, screenshot and text
// markers in the same queue save the screen when the program next asks for a key, and a beep
// is the line "BEEP" on a stream. When the script is used up and a key is asked for, the
// session ends (SessionEnd kKeysExhausted).

#include <deque>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "console/display.h"
#include "frontend/headless/key_script.h"

namespace lobemap {

class HeadlessDisplay : public Display {
 public:
  HeadlessDisplay(std::vector<ScriptEvent> events, std::ostream& beeps);

  bool has_graphics() const override { return true; }
  void present(const Screen& screen) override { screen_ = &screen; }
  std::optional<Key> next_key(bool wait) override;
  void beep() override;

  // The screen last presented (a blank one before the first).
  const Screen& last_screen() const;
  // Files that markers could not write, each with the reason; the run goes on without them.
  const std::vector<std::string>& failed_outputs() const { return failed_; }

 private:
  void save(const ScriptEvent& marker);

  std::deque<ScriptEvent> events_;
  std::ostream& beeps_;
  const Screen* screen_ = nullptr;
  std::vector<std::string> failed_;
};

// The text grid as a file: UTF-8, one line per text row, trailing blanks removed.
std::string ScreenTextBytes(const Screen& screen);
// The raster as a PNG file.
std::string ScreenPngBytes(const Screen& screen);
// Writes the text grid to `path` (through ReplacingFile). Throws FileWriteError naming the file
// when it cannot be written.
void WriteScreenText(const Screen& screen, const std::string& path);
// Writes the raster to `path` as a PNG; throws FileWriteError naming the file.
void WriteScreenPng(const Screen& screen, const std::string& path);

}  // namespace lobemap
