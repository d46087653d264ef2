#pragma once
// The entry of one line at the keyboard: each character typed is echoed at the cursor,
// Backspace removes the last one, Escape the whole entry, and Enter ends the line.

#include <string>

#include "console/text_printer.h"

namespace lobemap {

class LineEditor {
 public:
  // The longest entry; a key typed beyond it only sounds the bell.
  static constexpr std::size_t kMaxLength = 255;

  enum class Outcome { kTyped, kEntered, kFull };

  explicit LineEditor(TextPrinter& echo) : echo_(echo) {}

  // Takes one typed character. After kEntered the cursor stands at the start of the next row
  // and entry() holds the line; after kFull the character was dropped and the caller sounds
  // the bell. Other control characters are ignored.
  Outcome Type(unsigned char ch);
  const std::string& entry() const { return entry_; }

 private:
  TextPrinter& echo_;
  std::string entry_;
};

}  // namespace lobemap
