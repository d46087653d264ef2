#pragma once
// Arithmetic that can fail raises its numbered error instead of producing an infinity or a NaN,
// so no such value reaches the screen or a file. The checks are inline: they sit in the inner
// loops of every diagram.

#include <climits>
#include <cmath>

namespace lobemap {

namespace checked_math_detail {
// Throw the numbered errors; kept out of line so the checks stay small.
[[noreturn]] void RaiseDivisionByZero();
[[noreturn]] void RaiseIllegalFunctionCall();
[[noreturn]] void RaiseOverflow();
// The smallest double magnitude that no longer rounds to a finite single: the largest single
// plus half a unit in its last place (the tie rounds to the even neighbour, which is infinite).
inline constexpr double kSingleOverflow = 0x1.ffffffp127;
// From 2^52 on every double is a whole number.
inline constexpr double kWholeFrom = 0x1p52;
}  // namespace checked_math_detail

// A finite single result checked after an ordinary operation: 6 for an infinity or a NaN.
inline float CheckSingle(float x) {
  if (!std::isfinite(x)) checked_math_detail::RaiseOverflow();
  return x;
}

// 11 on a zero denominator, 6 on overflow.
inline float Divide(float numerator, float denominator) {
  if (denominator == 0.0f) checked_math_detail::RaiseDivisionByZero();
  return CheckSingle(numerator / denominator);
}

// Natural logarithm; 5 for x <= 0.
inline float Ln(float x) {
  if (!(x > 0.0f)) checked_math_detail::RaiseIllegalFunctionCall();
  return CheckSingle(std::log(x));
}

// 5 for x < 0.
inline float Sqrt(float x) {
  if (!(x >= 0.0f)) checked_math_detail::RaiseIllegalFunctionCall();
  return CheckSingle(std::sqrt(x));
}

// 6 when the result leaves the single range.
inline float Exp(float x) {
  if (std::isnan(x)) checked_math_detail::RaiseOverflow();
  return CheckSingle(std::exp(x));
}

// A double stored into a single: 6 when it leaves the single range (or is not a number).
inline float ToSingle(double x) {
  if (!(std::fabs(x) < checked_math_detail::kSingleOverflow)) checked_math_detail::RaiseOverflow();
  return static_cast<float>(x);
}

// Nearest integer, halves to the even neighbour; 6 when it does not fit an int.
inline int RoundToInt(double x) {
  // Adding and taking away 2^52 rounds a smaller magnitude to a whole number in the default
  // rounding mode, halves to even, as nearbyint does, without a call into the maths library.
  double r = x;
  if (std::fabs(x) < checked_math_detail::kWholeFrom) {
    const double whole =
        (std::fabs(x) + checked_math_detail::kWholeFrom) - checked_math_detail::kWholeFrom;
    r = std::copysign(whole, x);
  }
  if (!(r >= static_cast<double>(INT_MIN) && r <= static_cast<double>(INT_MAX))) {
    checked_math_detail::RaiseOverflow();
  }
  return static_cast<int>(r);
}

}  // namespace lobemap
