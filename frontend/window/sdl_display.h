#pragma once
// The display of the window program: an SDL2 window showing the raster at a whole-number
// scale, sharp and letter-boxed; keys from the keyboard; the bell as a short tone.
// F11 (full screen) and Print Screen (LOBEMAPn.PNG) are handled here and never reach the
// program. Closing the window ends the session (SessionEnd kWindowClosed).

#include <deque>
#include <memory>
#include <optional>

#include "console/display.h"

namespace lobemap {

class SdlDisplay : public Display {
 public:
  // Opens the window where a display can be opened; has_graphics() tells whether it could.
  SdlDisplay();
  ~SdlDisplay() override;
  SdlDisplay(const SdlDisplay&) = delete;
  SdlDisplay& operator=(const SdlDisplay&) = delete;

  bool has_graphics() const override;
  void present(const Screen& screen) override;
  std::optional<Key> next_key(bool wait) override;
  void beep() override;

 private:
  struct Sdl;  // the SDL objects, kept out of this header
  std::unique_ptr<Sdl> sdl_;
};

}  // namespace lobemap
