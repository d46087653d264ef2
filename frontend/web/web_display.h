#pragma once
// The display of the web page: the raster painted into a 640 x 480 canvas (the page scales it
// by whole numbers, sharp and letter-boxed), keys from the page, the bell as a short Web Audio
// tone. While the program waits for a key the browser has its turn (asyncify), and the files
// of the program's folder are handed to the page, which stores them and offers new ones for
// download.

#include <cstdint>
#include <optional>

#include "console/display.h"

namespace lobemap {

// The folder the program runs in: in memory, filled by the page.
inline constexpr const char* kWebFolder = "/lobemap";

class WebDisplay : public Display {
 public:
  WebDisplay();

  bool has_graphics() const override { return true; }
  void present(const Screen& screen) override;
  std::optional<Key> next_key(bool wait) override;
  void beep() override;

 private:
  const Screen* shown_screen_ = nullptr;
  std::uint64_t shown_generation_ = 0;
};

// The key the page encodes as `code` (see page.js): a Unicode character below 0x110000 (none
// where code page 437 has no such character), F1 to F10, or a named key.
std::optional<Key> WebKey(int code);

}  // namespace lobemap
