// The C library forms of the decimal conversions, which the WebAssembly build uses, give the
// very characters and values of <charconv>, held against it here over many values.

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "model/decimal_chars.h"

namespace lobemap {
namespace {

std::string Scientific(double x, int precision, bool c_library_form) {
  char buf[800];
  const std::to_chars_result r =
      c_library_form
          ? c_library::ScientificChars(buf, buf + sizeof buf, x, precision)
          : std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, precision);
  EXPECT_EQ(r.ec, std::errc());
  return std::string(buf, r.ptr);
}

// Every single and double has an exact expansion in 112 and 767 digits, the precisions the
// number formats ask for.
TEST(DecimalChars, ScientificDigitsMatchCharconv) {
  std::vector<double> singles = {0.0,
                                 1.0,
                                 0.1,
                                 2.675,
                                 static_cast<double>(std::numeric_limits<float>::max()),
                                 static_cast<double>(std::numeric_limits<float>::min()),
                                 static_cast<double>(std::numeric_limits<float>::denorm_min()),
                                 static_cast<double>(1e-7f),
                                 static_cast<double>(9999999.5f)};
  std::mt19937 random(17);
  for (int i = 0; i < 20000; ++i) {
    const float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()) & 0x7FFFFFFFu);
    if (std::isfinite(f)) singles.push_back(static_cast<double>(f));
  }
  for (double x : singles) {
    SCOPED_TRACE(x);
    ASSERT_EQ(Scientific(x, 111, true), Scientific(x, 111, false));
  }
  std::vector<double> doubles = {
      std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
      std::numeric_limits<double>::denorm_min(), 7.448893177038725, 1e300};
  std::uniform_int_distribution<std::uint64_t> bits(0, 0x7FEFFFFFFFFFFFFFull);
  for (int i = 0; i < 2000; ++i) doubles.push_back(std::bit_cast<double>(bits(random)));
  for (double x : doubles) {
    SCOPED_TRACE(x);
    ASSERT_EQ(Scientific(x, 766, true), Scientific(x, 766, false));
  }
  // A buffer too small is refused as <charconv> refuses it.
  char small[8];
  EXPECT_EQ(c_library::ScientificChars(small, small + sizeof small, 1.5, 20).ec,
            std::errc::value_too_large);
}

// Reads `text` both ways from a value of 42 and compares the end, the error and the bits.
void ExpectSameReading(const std::string& text) {
  SCOPED_TRACE("\"" + text + "\"");
  const char* first = text.data();
  const char* last = first + text.size();
  float ours = 42.0f;
  float theirs = 42.0f;
  const std::from_chars_result a = c_library::ReadFloatChars(first, last, ours);
  const std::from_chars_result b = std::from_chars(first, last, theirs, std::chars_format::general);
  ASSERT_EQ(a.ptr - first, b.ptr - first);
  ASSERT_EQ(static_cast<int>(a.ec), static_cast<int>(b.ec));
  ASSERT_EQ(std::bit_cast<std::uint32_t>(ours), std::bit_cast<std::uint32_t>(theirs));
}

TEST(DecimalChars, FloatReadingMatchesCharconv) {
  // The edges: out of range both ways, subnormals, the largest single and its rounding edge,
  // the words, a cut exponent, a lone point or sign, what strtof takes and <charconv> does not
  // (blanks, a plus sign, hexadecimal).
  const char* const edges[] = {"1e-50",
                               "1e-40",
                               "1e-45",
                               "7e-46",
                               "7.1e-46",
                               "1e39",
                               "3.4028235e38",
                               "3.40282357e38",
                               "3.4028236e38",
                               "inf",
                               "-INFINITY",
                               "infinit",
                               "nan",
                               "-nan",
                               "nan(abc)",
                               "nan(",
                               "nan()",
                               "nan(a-b)",
                               "1e",
                               "1e+",
                               "1E-",
                               "1.e5",
                               ".5",
                               ".",
                               "-",
                               "-.5e-3x",
                               "0x10",
                               "00012",
                               "1e-38",
                               "1.1754942e-38",
                               "1e400",
                               "-0",
                               "0e999999999999999",
                               "0.000e-99999",
                               " 1",
                               "+1",
                               "1 ",
                               "",
                               "1d5",
                               "17.1dBi",
                               "-17.1,",
                               "1,5",
                               "12345678901234567890123456789",
                               "0.1000000000000000055",
                               "1e-46",
                               "1.401298464324817e-45",
                               "7.006492321624086e-46",
                               "7.006492321624087e-46"};
  for (const char* e : edges) ExpectSameReading(e);

  std::mt19937 random(6);
  // Every single written short and long, and with its last digit moved about a half.
  for (int i = 0; i < 20000; ++i) {
    const float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    char buf[64];
    for (int digits : {6, 9, 12}) {
      std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
      ExpectSameReading(buf);
    }
  }
  // Short texts from the characters a number is made of, and a few it is not.
  const std::string alphabet = "0123456789.eE+-nNaAiIfF()x ,";
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> length(0, 12);
  for (int i = 0; i < 100000; ++i) {
    std::string text;
    for (int n = length(random); n > 0; --n) text += alphabet[pick(random)];
    ExpectSameReading(text);
  }
}

}  // namespace
}  // namespace lobemap
