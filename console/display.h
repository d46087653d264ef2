#pragma once
// The one seam between the program and whatever shows it to a person or a script.
// A front end presents the screen and delivers keys; nothing else crosses.

#include <optional>

#include "console/key.h"
#include "console/screen.h"

namespace lobemap {

class Display {
 public:
  virtual ~Display() = default;
  // Whether the display can show the 640 x 480 sixteen-colour graphics screen.
  virtual bool has_graphics() const = 0;
  // Shows what is drawn so far; cheap to call often (a front end may skip unchanged screens).
  virtual void present(const Screen& screen) = 0;
  // The next key; with wait false, none when none is pending. May throw SessionEnd.
  virtual std::optional<Key> next_key(bool wait) = 0;
  virtual void beep() = 0;
};

// Thrown by a display, never by the program: the session is over from outside.
struct SessionEnd {
  enum class Reason { kKeysExhausted, kWindowClosed };
  Reason reason;
};

}  // namespace lobemap
