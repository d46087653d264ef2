#pragma once
// A display for tools that use the program's file and drawing services without a person: it
// shows nothing, has no keys and ignores the bell.

#include "console/display.h"

namespace lobemap::tools {

class QuietDisplay : public Display {
 public:
  bool has_graphics() const override { return true; }
  void present(const Screen&) override {}
  std::optional<Key> next_key(bool) override {
    throw SessionEnd{SessionEnd::Reason::kKeysExhausted};
  }
  void beep() override {}
};

}  // namespace lobemap::tools
