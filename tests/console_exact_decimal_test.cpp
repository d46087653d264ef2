// Numbers are rounded from their exact binary value, not from the shortest text that reads
// back as the same number: these values lie on the other side of a half than their short
// forms suggest, or need hundreds of digits before the deciding one.

#include <gtest/gtest.h>

#include <string>

#include "model/number_format.h"

namespace lobemap {
namespace {

TEST(ExactDecimalRounding, SinglesInPictures) {
  struct Case {
    const char* picture;
    float x;
    const char* text;
  };
  const Case cases[] = {
      {"###.#", 0.35f, "  0.3"},       // 0.3499999940...
      {"####.##", 2.675f, "   2.67"},  // 2.6749999523...
      {"####.##", 1.005f, "   1.00"},  // 1.0049999952...
      {"####.##", 8.345f, "   8.35"},  // 8.3450002670...
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatUsing(c.picture, c.x), c.text);
  }
}

// The deciding digit is followed by 9s far enough that a correctly rounded short form of the
// value (9 digits for a single, 17 for a double) has already carried into it.
TEST(ExactDecimalRounding, NinesBehindTheDecidingDigit) {
  EXPECT_EQ(FormatFree(0.022988514974713326f), " 2.298851E-02");  // 0.02298851497...
  EXPECT_EQ(FormatFree(7.448893177038725), " 7.44889317703872");  // 7.448893177038724999...
}

TEST(ExactDecimalRounding, DoublesInFreeFormat) {
  struct Case {
    double x;
    const char* text;
  };
  const Case cases[] = {
      {2.000000000000005, " 2"},                           // 2.0000000000000048849...
      {0.000001234567890123455, " 1.23456789012346D-06"},  // ...123455044...
      {3.4028235677973366e38, " 3.40282356779734D+38"},    // beyond the single range
      {5e-324, " 4.94065645841247D-324"},                  // exact in 756 digits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatFree(c.x), c.text);
  }
}

}  // namespace
}  // namespace lobemap
