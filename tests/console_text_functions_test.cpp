// Text functions, the code page and checked arithmetic.

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <set>
#include <string>

#include "model/checked_math.h"
#include "model/code_page.h"
#include "model/program_error.h"
#include "model/text_functions.h"
#include "support/program_error_number.h"

namespace lobemap {
namespace {

using ::lobemap::testing::ErrorNumberOf;

// Runs small tables of inputs through the text functions, the code page conversions and the
// checked arithmetic, and compares results or error numbers. Text is held as code page 437 bytes,
// with positions counted from 1. Failing calls go through ErrorNumberOf, which runs a callable and
// returns the number of the error it raised, or 0 for none. In the table loops a trace or a
// streamed value names the failing case.
TEST(TextFunctions, Results) {
  EXPECT_EQ(Upper("bw Bw x\x82z"), "BW BW X\x82Z");  // only a to z change
  struct FindCase {
    const char* s;
    const char* t;
    int at;
  };
  // The result is the position of the first match, or 0 for none. An empty search text is found at
  // 1, except in an empty string, where the answer is 0.
  const FindCase finds[] = {
      {"HORIZONTAL", "ZON", 5}, {"abc", "d", 0}, {"aaa", "aa", 1},
      {"abc", "", 1},           {"", "", 0},     {"ab", "abc", 0},
  };
  for (const FindCase& c : finds) {
    SCOPED_TRACE(std::string(c.s) + "/" + c.t);
    EXPECT_EQ(Find(c.s, c.t), c.at);
  }
  // The twelfth character is a blank and must be kept: Left cuts by count and does not trim.
  EXPECT_EQ(Left("LOBEMAP 1.3 and more", 12), "LOBEMAP 1.3 ");
  EXPECT_EQ(Left("abc", 5), "abc");
  EXPECT_EQ(Left("abc", 0), "");
  EXPECT_EQ(Mid("VERTICAL", 5, 3), "ICA");
  // A count that runs past the end is cut short, and a start just past the end gives an empty
  // string, not an error.
  EXPECT_EQ(Mid("abc", 3, 5), "c");
  EXPECT_EQ(Mid("abc", 4, 1), "");
  EXPECT_EQ(Repeat(3, 0xC4), "\xC4\xC4\xC4");
  // The expected string is built by length, because a literal would end at its first zero byte.
  EXPECT_EQ(Repeat(2, 0), std::string(2, '\0'));
  EXPECT_EQ(Repeat(0, 'x'), "");
  EXPECT_EQ(Trim("  abc  "), "abc");
  EXPECT_EQ(Trim("\t a b \t"), "a b");
  EXPECT_EQ(Trim("   "), "");
}

TEST(TextFunctions, ArgumentsOutOfRangeAreIllegalFunctionCalls) {
  EXPECT_EQ(ErrorNumberOf([] { Left("abc", -1); }), kIllegalFunctionCall);
  // Positions start at 1, so 0 is an error, while a start beyond the end is not.
  EXPECT_EQ(ErrorNumberOf([] { Mid("abc", 0, 1); }), kIllegalFunctionCall);
  EXPECT_EQ(ErrorNumberOf([] { Mid("abc", 1, -1); }), kIllegalFunctionCall);
  EXPECT_EQ(ErrorNumberOf([] { Repeat(-1, 'x'); }), kIllegalFunctionCall);
  // 256 is the first value that does not fit in one character byte.
  EXPECT_EQ(ErrorNumberOf([] { Repeat(1, 256); }), kIllegalFunctionCall);
}

TEST(CodePage, CharactersTheProgramShows) {
  struct Case {
    unsigned char ch;
    char32_t cp;
  };
  // Two entries are easily confused with Greek letters: 0xE1 is the sharp s, U+00DF, not beta, and
  // 0xE6 the micro sign, U+00B5, not mu.
  const Case cases[] = {
      {0xE9, U'\u0398'}, {0xF8, U'\u00B0'}, {0x41, U'A'},      {0x01, U'\u263A'},
      {0x7F, U'\u2302'}, {0xB3, U'\u2502'}, {0xC4, U'\u2500'}, {0xDB, U'\u2588'},
      {0xE1, U'\u00DF'}, {0xE6, U'\u00B5'}, {0xFF, U'\u00A0'}, {0x80, U'\u00C7'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ch));
    EXPECT_EQ(Cp437ToUnicode(c.ch), c.cp);
    EXPECT_EQ(UnicodeToCp437(c.cp), c.ch);
  }
}

TEST(CodePage, EveryCharacterHasItsOwnCodePointAndComesBack) {
  std::set<char32_t> seen;
  // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
  // loop.
  for (int i = 0; i < 256; ++i) {
    const auto ch = static_cast<unsigned char>(i);
    seen.insert(Cp437ToUnicode(ch));
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(ch)), ch) << i;
    // Character 0 has its own code point, but as UTF-8 text it becomes a blank, so it cannot come
    // back from there.
    if (i != 0) {
      EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(std::string(1, static_cast<char>(ch)))),
                std::string(1, static_cast<char>(ch)))
          << i;
    }
  }
  // A set drops duplicates, so 256 entries prove that no two characters share a code point.
  EXPECT_EQ(seen.size(), 256u);
}

TEST(CodePage, Utf8Texts) {
  EXPECT_EQ(Cp437ToUtf8("\xE9 T1 : 0\xF8"), "\u0398 T1 : 0\u00B0");
  // The length is given because the zero byte would otherwise cut the string to "a".
  EXPECT_EQ(Cp437ToUtf8(std::string("a\0b", 3)), "a b");  // an empty cell reads as a blank
  EXPECT_EQ(Utf8ToCp437("\u0398\u00B0"), "\xE9\xF8");
  EXPECT_EQ(Utf8ToCp437("\u20AC"), "?");                   // no such character
  EXPECT_EQ(Utf8ToCp437("x\xE9"), "x\xE9");                // a cut sequence stays a code page byte
  EXPECT_EQ(Utf8ToCp437("\xC0\x80"), "\xC0\x80");          // an overlong form is not UTF-8
  EXPECT_EQ(Utf8ToCp437("\xED\xA0\x80"), "\xED\xA0\x80");  // nor is a surrogate
}

TEST(CheckedMath, FailuresCarryTheirNumbers) {
  const float nan = std::nanf("");
  const float inf = INFINITY;
  struct Case {
    const char* what;
    // A plain function pointer accepts only lambdas without captures, so the cases that use nan
    // and inf are checked after the table.
    int (*run)();
    int number;
  };
  // Each case runs one operation and reports the error number it raised (0 for none).
  const Case cases[] = {
      {"1/0", [] { return ErrorNumberOf([] { Divide(1.0f, 0.0f); }); }, kDivisionByZero},
      {"0/0", [] { return ErrorNumberOf([] { Divide(0.0f, -0.0f); }); }, kDivisionByZero},
      {"big/small", [] { return ErrorNumberOf([] { Divide(3e38f, 1e-3f); }); }, kOverflow},
      {"ln 0", [] { return ErrorNumberOf([] { Ln(0.0f); }); }, kIllegalFunctionCall},
      {"ln -1", [] { return ErrorNumberOf([] { Ln(-1.0f); }); }, kIllegalFunctionCall},
      {"sqrt -tiny", [] { return ErrorNumberOf([] { Sqrt(-1e-30f); }); }, kIllegalFunctionCall},
      {"exp 89", [] { return ErrorNumberOf([] { Exp(89.0f); }); }, kOverflow},
      {"exp -200", [] { return ErrorNumberOf([] { Exp(-200.0f); }); }, 0},
      {"single 1e39", [] { return ErrorNumberOf([] { ToSingle(1e39); }); }, kOverflow},
      {"single half past max", [] { return ErrorNumberOf([] { ToSingle(0x1.ffffffp127); }); },
       kOverflow},
      {"single just past max", [] { return ErrorNumberOf([] { ToSingle(0x1.fffffe8p127); }); }, 0},
      {"round 2^31", [] { return ErrorNumberOf([] { RoundToInt(2147483648.0); }); }, kOverflow},
      {"round -2^31", [] { return ErrorNumberOf([] { RoundToInt(-2147483648.4); }); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // 0x1.ffffffp127 lies midway between FLT_MAX and 2^128, and the tie goes to the even 2^128,
    // hence overflow. Exp(-200) is too small for a float, but that is no error.
    EXPECT_EQ(c.run(), c.number);
  }
  // NaN is an illegal argument for Ln, while the other functions here report it as overflow.
  EXPECT_EQ(ErrorNumberOf([&] { Ln(nan); }), kIllegalFunctionCall);
  EXPECT_EQ(ErrorNumberOf([&] { Exp(nan); }), kOverflow);
  EXPECT_EQ(ErrorNumberOf([&] { ToSingle(static_cast<double>(nan)); }), kOverflow);
  EXPECT_EQ(ErrorNumberOf([&] { CheckSingle(inf); }), kOverflow);
  EXPECT_EQ(ErrorNumberOf([&] { RoundToInt(static_cast<double>(nan)); }), kOverflow);
}

TEST(CheckedMath, Results) {
  EXPECT_EQ(Divide(1.0f, 4.0f), 0.25f);
  // The comparison is exact, so the result must match the single precision library function to the
  // last bit.
  EXPECT_EQ(Ln(10.0f), std::log(10.0f));
  EXPECT_EQ(Sqrt(2.0f), std::sqrt(2.0f));
  EXPECT_EQ(Exp(1.0f), std::exp(1.0f));
  // This value is only a quarter of a step above FLT_MAX, so it rounds back down to it.
  EXPECT_EQ(ToSingle(0x1.fffffe8p127), FLT_MAX);
  EXPECT_EQ(ToSingle(0.1), 0.1f);
  struct RoundCase {
    double x;
    int n;
  };
  // Halves go to the even neighbour, so 399.5 and 400.5 both give 400; 2.4999 is no tie and simply
  // rounds to 2.
  const RoundCase rounds[] = {
      {0.5, 0},   {1.5, 2},     {2.5, 2},     {-0.5, 0},   {-1.5, -2},
      {-2.5, -2}, {399.5, 400}, {400.5, 400}, {2.4999, 2}, {2147483647.0, INT_MAX}};
  for (const RoundCase& c : rounds) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(RoundToInt(c.x), c.n);
  }
}

}  // namespace
}  // namespace lobemap
