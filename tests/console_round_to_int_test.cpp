// Rounding to an integer, halves to the even neighbour, across the whole range of doubles:
// near the halves, near the ends of the int range and beyond the magnitudes where every
// double is already whole.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "model/checked_math.h"
#include "model/program_error.h"
#include "support/program_error_number.h"

namespace lobemap {
namespace {

using testing::ErrorNumberOf;

struct RoundCase {
  double x;
  int expected;  // unused when `overflow`
  bool overflow;
};

TEST(RoundToIntRange, HalvesToEvenAndOverflowBeyondTheIntRange) {
  const RoundCase cases[] = {
      {0.49999999999999994, 0, false},  // the largest double below one half
      {-0.49999999999999994, 0, false},
      {0.5000000000000001, 1, false},
      {-0.5000000000000001, -1, false},
      {3.5, 4, false},
      {-3.5, -4, false},
      {1e-300, 0, false},
      {-0.0, 0, false},
      {2147483646.5, 2147483646, false},
      {2147483647.4, INT_MAX, false},
      {-2147483648.5, INT_MIN, false},  // the tie goes to the even INT_MIN
      {2147483647.5, 0, true},          // the tie goes to 2^31, beyond the range
      {-2147483649.0, 0, true},
      {4503599627370495.5, 0, true},  // 2^52 - 0.5, the last half
      {9007199254740993.0, 0, true},  // beyond 2^53, already whole
      {1e300, 0, true},
      {-std::numeric_limits<double>::infinity(), 0, true},
  };
  for (const RoundCase& c : cases) {
    SCOPED_TRACE(c.x);
    if (c.overflow) {
      EXPECT_EQ(ErrorNumberOf([&] { RoundToInt(c.x); }), kOverflow);
    } else {
      EXPECT_EQ(RoundToInt(c.x), c.expected);
    }
  }
}

// Every quarter step over a stretch of values rounds as the maths library's nearbyint does.
TEST(RoundToIntRange, AgreesWithNearbyintOnQuarterSteps) {
  for (int q = -4000; q <= 4000; ++q) {
    const double x = q / 4.0 + 1048576.0 * (q % 7);
    ASSERT_EQ(RoundToInt(x), static_cast<int>(std::nearbyint(x))) << x;
  }
}

}  // namespace
}  // namespace lobemap
