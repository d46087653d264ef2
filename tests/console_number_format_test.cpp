// The program's number texts: free format, picture format, and reading a number from text.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "model/number_format.h"
#include "model/program_error.h"
#include "support/program_error_number.h"

namespace lobemap {
namespace {

using ::lobemap::testing::ErrorNumberOf;

TEST(NumberFormatFree, SingleValues) {
  struct Case {
    float x;
    const char* text;
  };
  const Case cases[] = {
      {180.0f, " 180"},
      {0.5f, " .5"},
      {-2.5f, "-2.5"},
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {1e-10f, " 1E-10"},
      {-1e-10f, "-1E-10"},
      {1e7f, " 1E+07"},          // eight integer digits: scientific
      {1234567.0f, " 1234567"},  // seven: still fixed
      {1000000.0f, " 1000000"},
      {12345678.0f, " 1.234568E+07"},
      {1e-7f, " .0000001"},  // last digit 7 places after the point: fixed
      {1e-8f, " 1E-08"},
      {1.2345678e-4f, " 1.234568E-04"},  // its last digit lies 10 places after the point
      {100.0f / 3.0f, " 33.33333"},
      {2.0f / 3.0f, " .6666667"},
      {0.1f, " .1"},  // 0.100000001... rounds to seven digits
      {123.456f, " 123.456"},
      {-1234.5f, "-1234.5"},
      {999999.94f, " 999999.9"},
      {9999999.0f, " 9999999"},
      {1234567.5f, " 1234568"},  // an exact half rounds away from zero
      {1234566.5f, " 1234567"},
      {3.4e38f, " 3.4E+38"},
      {std::numeric_limits<float>::denorm_min(), " 1.401298E-45"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatFree(c.x), c.text);
  }
}

TEST(NumberFormatFree, DoubleValuesUseFifteenDigitsAndD) {
  struct Case {
    double x;
    const char* text;
  };
  const Case cases[] = {
      {1.0 / 3.0, " .333333333333333"},
      {-2.5, "-2.5"},
      {0.1, " .1"},
      {12345678.0, " 12345678"},
      {123456789012345.0, " 123456789012345"},
      {1e15, " 1D+15"},
      {1e300, " 1D+300"},
      {1e-20, " 1D-20"},
      {0.0, " 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatFree(c.x), c.text);
  }
}

TEST(NumberFormatFree, NonFiniteValuesAreOverflow) {
  EXPECT_EQ(ErrorNumberOf([] { FormatFree(std::numeric_limits<float>::infinity()); }), kOverflow);
  EXPECT_EQ(ErrorNumberOf([] { FormatFree(std::nan("")); }), kOverflow);
}

TEST(NumberFormatUsing, Pictures) {
  struct Case {
    const char* picture;
    float x;
    const char* text;
  };
  const Case cases[] = {
      {"###.#", 12.34f, " 12.3"},
      {"###.#", 1234.5f, "%1234.5"},
      {"####.##", -0.5f, "  -0.50"},
      {"###.#", 0.535f, "  0.5"},
      {"###.#", 4.68f, "  4.7"},
      {"###.#", 1872.0f, "%1872.0"},
      {"###.#", -123.4f, "%-123.4"},  // the sign needs a position too
      {"###.#", -12.3f, "-12.3"},
      {"###.#", 999.96f, "%1000.0"},  // rounding carries into a fourth digit
      {"###.#", 0.04f, "  0.0"},
      {"####.#", 875.0f, " 875.0"},
      {"####.##", 10.0f, "  10.00"},  // a 10 dB line of a saved antenna file
      {"####.##", -3.5f, "  -3.50"},
      {"####.##", 0.0f, "   0.00"},
      {"####.##", -0.004f, "  -0.00"},
      {"####.##", 0.125f, "   0.13"},  // an exact half rounds away from zero
      {"####.##", -110.0f, "-110.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.picture) + " " + c.text);
    EXPECT_EQ(FormatUsing(c.picture, c.x), c.text);
  }
}

TEST(NumberFormatParse, LongestLeadingNumber) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"12.5MHz", 12.5},
      {"abc", 0.0},
      {"", 0.0},
      {"-", 0.0},
      {".", 0.0},
      {"1e", 1.0},  // an exponent without digits is not part of the number
      {"1e+", 1.0},
      {" 1 2", 12.0},  // blanks are skipped everywhere
      {"  -  4 . 5 E 1", -45.0},
      {"1D2", 100.0},
      {"1d-2", 0.01},
      {"2.5e1", 25.0},
      {".5", 0.5},
      {"5.", 5.0},
      {"+3", 3.0},
      {"1.2.3", 1.2},
      {"-.5e1x", -5.0},
      {"0x10", 0.0},
      {"inf", 0.0},
      {"1e308", 1e308},
      {"5e-400", 0.0},  // too small is zero, not an error
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseNumber(c.text), c.value);
  }
}

TEST(NumberFormatParse, TooLargeForADoubleIsOverflow) {
  EXPECT_EQ(ErrorNumberOf([] { ParseNumber("1e309"); }), kOverflow);
  EXPECT_EQ(ErrorNumberOf([] { ParseNumber("-9D999x"); }), kOverflow);
  EXPECT_EQ(ErrorNumberOf([] { ParseNumber("0e999999"); }), 0);
}

TEST(NumberFormatParse, WholeNumberIsWhatANumericItemAccepts) {
  struct Case {
    const char* text;
    bool whole;
  };
  const Case cases[] = {
      {"", true},   {"   ", true}, {"180", true},  {" -1.5E+3 ", true}, {"1 2", true},
      {".5", true}, {"5.", true},  {"1d2", true},  {"12x", false},      {"1e", false},
      {".", false}, {"-", false},  {"1,2", false}, {"abc", false},      {"1.2.3", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsWholeNumber(c.text), c.whole);
  }
}

}  // namespace
}  // namespace lobemap
