#include "frontend/headless/headless_display.h"

#include <ostream>
#include <stdexcept>
#include <utility>

#include "console/png_file.h"
#include "files/replacing_file.h"

namespace lobemap {

HeadlessDisplay::HeadlessDisplay(std::vector<ScriptEvent> events, std::ostream& beeps)
    : events_(events.begin(), events.end()), beeps_(beeps) {}

std::optional<Key> HeadlessDisplay::next_key(bool /*wait*/) {
  // Markers stand between keys: the screen they save is the one the program shows when it
  // asks for the key that follows them.
  while (!events_.empty() && events_.front().kind != ScriptEvent::Kind::kKey) {
    save(events_.front());
    events_.pop_front();
  }
  // A script never waits: with nothing left to type the run is over, polled or not.
  if (events_.empty()) throw SessionEnd{SessionEnd::Reason::kKeysExhausted};
  const Key key = events_.front().key;
  events_.pop_front();
  return key;
}

void HeadlessDisplay::beep() {
  beeps_ << "BEEP" << std::endl;
}

const Screen& HeadlessDisplay::last_screen() const {
  static const Screen kBlank;
  return screen_ != nullptr ? *screen_ : kBlank;
}

void HeadlessDisplay::save(const ScriptEvent& marker) {
  try {
    if (marker.kind == ScriptEvent::Kind::kShot) {
      WriteScreenPng(last_screen(), marker.path);
    } else {
      WriteScreenText(last_screen(), marker.path);
    }
  } catch (const std::exception& e) {
    failed_.push_back(e.what());
  }
}

std::string ScreenTextBytes(const Screen& screen) {
  return screen.text.to_utf8();
}

std::string ScreenPngBytes(const Screen& screen) {
  return EncodePng(screen.raster);
}

void WriteScreenText(const Screen& screen, const std::string& path) {
  ReplaceFile(path, ScreenTextBytes(screen));
}

void WriteScreenPng(const Screen& screen, const std::string& path) {
  ReplaceFile(path, ScreenPngBytes(screen));
}

}  // namespace lobemap
