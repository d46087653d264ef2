// The item reader over text in memory: the same items from every line-end form, a Ctrl-Z that
// ends the text, and 62 for a read past the end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/item_reader.h"
#include "model/program_error.h"
#include "tests/support/program_error_number.h"

namespace lobemap::testing {
namespace {

// Reads one item per letter of `kinds`: t text, n number (in free format), l a whole line.
std::vector<std::string> Read(ItemReader& reader, std::string_view kinds) {
  std::vector<std::string> items;
  for (char k : kinds) {
    if (k == 't') items.push_back(reader.ReadItemText());
    if (k == 'n') items.push_back(std::to_string(reader.ReadItemNumber()));
    if (k == 'l') items.push_back(reader.ReadTextLine());
  }
  return items;
}

TEST(ModelItemReader, ReadsTheSameItemsFromEveryLineEnd) {
  struct Case {
    std::string text;
    std::string kinds;
    std::vector<std::string> items;
  };
  const std::string five = std::to_string(5.0);
  const std::string half = std::to_string(-1.5);
  const Case cases[] = {
      {"Yagi 3\r\n5\r\n-1.5\r\n", "tnn", {"Yagi 3", five, half}},
      {"Yagi 3\n5\n-1.5\n", "tnn", {"Yagi 3", five, half}},
      {"Yagi 3\r5\r-1.5\r", "tnn", {"Yagi 3", five, half}},
      {"Yagi 3 ,5 -1.5", "tnn", {"Yagi 3", five, half}},
      {"\"Yagi, 3\"\r\n5\r\n", "tn", {"Yagi, 3", five}},
      {"a, b \r\nrest\r\n", "lt", {"a, b ", "rest"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ItemReader reader(c.text);
    EXPECT_EQ(Read(reader, c.kinds), c.items);
    EXPECT_TRUE(reader.AtEndOfFile());
  }
}

TEST(ModelItemReader, CtrlZEndsTheText) {
  ItemReader reader(std::string("1\r\n2\x1a") + "3\r\n");
  EXPECT_EQ(reader.text(), "1\r\n2");
  EXPECT_EQ(Read(reader, "nn"),
            (std::vector<std::string>{std::to_string(1.0), std::to_string(2.0)}));
  EXPECT_TRUE(reader.AtEndOfFile());
  EXPECT_EQ(ErrorNumberOf([&] { reader.ReadItemText(); }), kInputPastEnd);
}

// Where a message about an item points: the line it begins on, whatever the line ends.
TEST(ModelItemReader, KnowsTheLineEachItemBeginsOn) {
  ItemReader reader("Name\r\n1, 2\n\r\"across\r\nlines\"\r\n  \r\n7\n");
  const std::size_t lines[] = {1, 2, 2, 3, 4, 6};
  for (std::size_t expected : lines) {
    reader.ReadItemText();
    EXPECT_EQ(reader.item_line(), expected);
  }
}

TEST(ModelItemReader, ReadingPastTheEndIsInputPastEnd) {
  struct Case {
    std::string text;
    std::string kinds;  // read first, without error
    char last;          // the read that fails
  };
  const Case cases[] = {
      {"", "", 't'},       {"", "", 'n'},         {"", "", 'l'},
      {"1\r\n", "n", 'n'}, {"1\r\n  ", "n", 't'}, {"x\r\n", "l", 'l'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + "|" + c.kinds + c.last);
    ItemReader reader(c.text);
    Read(reader, c.kinds);
    EXPECT_EQ(ErrorNumberOf([&] { Read(reader, std::string(1, c.last)); }), kInputPastEnd);
  }
}

}  // namespace
}  // namespace lobemap::testing
