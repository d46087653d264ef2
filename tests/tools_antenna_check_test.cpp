// lobemap-calc's look at an antenna file: a figure line the program would read as 0 without a
// word (a pattern file, a text file, a figure with a unit after it) is refused, naming the line.
#include <gtest/gtest.h>

#include <string>

#include "engine/antenna_check.h"
#include "engine/tool_error.h"

namespace lobemap::tools {

using namespace lobemap::engine;
namespace {

// The 37 figures of a full file, one per line.
std::string Figures() {
  std::string text;
  for (int n = 0; n <= 36; ++n) text += std::to_string(-n) + "\r\n";
  return text;
}

struct Case {
  const char* what;
  std::string path;
  std::string bytes;
  std::string message;  // empty: the file passes
};

TEST(AntennaCheck, RefusesFiguresThatAreNotNumbers) {
  const Case cases[] = {
      {"a full file with free text and a vertical section", "A.ANT",
       "Panel\r\n" + Figures() + "Make: ACME, 900 MHz\r\nVERTICAL\r\n1\r\n", ""},
      {"empty lines and comma-separated figures", "A.ANT", "Gap\n-5\n\n-7, 3,4\n", ""},
      {"a short file (the program keeps its values at the rest)", "A.ANT", "Short\r\n1\r\n", ""},
      {"a quoted name is read by the item rules, not line by line", "A.ANT",
       "\"Panel, 65\"\r\nMAKE Acme\r\n", ""},
      {"a pattern file's key line", "BAD.ANT", "Acme\nMAKE Acme\n",
       "BAD.ANT: not an antenna file: line 2 (\"MAKE Acme\") is not a number"},
      {"a pattern's extension gets a hint", "PANEL65.PLN", "Acme\r\nMAKE Acme\r\n",
       "PANEL65.PLN: not an antenna file: line 2 (\"MAKE Acme\") is not a number (a "
       "planning-tool pattern: lobemap-convert makes an antenna file of it)"},
      {"a unit after a figure (the program reads the unit as the next figure)", "U.ANT",
       "Units\n17.1\n16.5 dB\n",
       "U.ANT: not an antenna file: line 3 (\"16.5 dB\") is not a number"},
      {"the third item of a line", "C.ANT", "Commas\n1,2,x\n",
       "C.ANT: not an antenna file: line 2 (\"1,2,x\") is not a number"},
      {"CR alone ends a line too", "R.ANT", "Mac\r1\rtwo\r",
       "R.ANT: not an antenna file: line 3 (\"two\") is not a number"},
  };
  for (const Case& c : cases) {
    std::string message;
    try {
      CheckAntennaFigures(c.path, c.bytes);
    } catch (const ToolError& e) {
      message = e.what();
      EXPECT_EQ(e.status(), kExitBadInput) << c.what;
    }
    EXPECT_EQ(message, c.message) << c.what;
  }
}

}  // namespace
}  // namespace lobemap::tools
