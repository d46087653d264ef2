/*
 * Keeps the entry and its echo in step: each character added or removed changes both.
 */
#include "console/line_editor.h"

#include "console/key.h"

namespace lobemap {

LineEditor::Outcome LineEditor::Type(unsigned char ch) {
  if (ch == kEnterChar) {
    echo_.NewLine();
    return Outcome::kEntered;
  }
  if (ch == kBackspaceChar || ch == kEscapeChar) {
    // Backspace removes the last character, Escape the whole entry.
    do {
      if (entry_.empty()) break;
      entry_.pop_back();
      echo_.EraseBack();
    } while (ch == kEscapeChar);
    return Outcome::kTyped;
  }
  if (ch < 32) return Outcome::kTyped;
  // Tested after Enter, Backspace and Escape, so an entry of 255 characters can still be ended or
  // erased.
  if (entry_.size() >= kMaxLength) return Outcome::kFull;
  echo_.Put(ch);
  entry_.push_back(static_cast<char>(ch));
  return Outcome::kTyped;
}

}  // namespace lobemap
