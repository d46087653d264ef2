// Any key sequence typed into the keyboard line input: numeric items, text items and whole
// lines in turn until the keys run out. The first byte chooses the screen mode, whether each
// prompt starts on the prompt line or runs on down the screen, and whether keys are polled
// between prompts. Every read must end with its result or a numbered error of the table, a
// number read must be finite, a text item must come without blanks around it, and the cursor
// must stay on the screen.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/console.h"
#include "fuzz/fuzz_keys.h"
#include "fuzz/fuzz_support.h"
#include "model/program_error.h"
#include "model/text_functions.h"
#include "tests/support/scripted_display.h"

namespace {

using lobemap::fuzz::Fail;

void CheckCursor(const lobemap::Console& console) {
  const int rows = console.screen().text.rows();
  if (console.cursor_row() < 1 || console.cursor_row() > rows || console.cursor_col() != 1) {
    Fail("after a read the cursor is at row %d, column %d", console.cursor_row(),
         console.cursor_col());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t mode = data[0];
  lobemap::testing::ScriptedDisplay display;
  lobemap::fuzz::AppendKeys(display.keys, data + 1, size - 1);
  lobemap::Console console(display);
  try {
    for (int n = 1; n <= 9; ++n)
      console.BindFunctionKey(n, std::string(1, static_cast<char>('0' + n)));
    console.BindFunctionKey(10, "12,5 and more than fifteen");
    if ((mode & 1) == 0) console.SetGraphicsMode();
    const bool prompt_line = (mode & 2) == 0;
    const bool poll = (mode & 4) != 0;
    for (;;) {
      if (prompt_line) console.MoveCursor(12, 2);
      float number = 0;
      console.ReadField("Azim :", number);
      if (!std::isfinite(number)) Fail("a numeric item read as %g", static_cast<double>(number));
      CheckCursor(console);
      if (poll) console.PollKey();

      if (prompt_line) console.MoveCursor(12, 2);
      std::string item;
      console.ReadField("", item);
      if (item != lobemap::Trim(item)) Fail("the text item \"%s\" keeps blanks", item.c_str());
      CheckCursor(console);

      if (prompt_line) console.MoveCursor(12, 2);
      console.ReadWholeLine("File1:");
      CheckCursor(console);
      if (poll) console.PollKey();
    }
  } catch (const lobemap::SessionEnd&) {
    return 0;
  } catch (const lobemap::ProgramError& e) {
    if (!lobemap::fuzz::IsTableError(e.number()))
      Fail("error number %d is not in the table", e.number());
  }
  return 0;
}
