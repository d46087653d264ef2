#include "console/checked_math.h"

#include <climits>
#include <cmath>

#include "console/program_error.h"

namespace lobemap {
namespace {

// The smallest double magnitude that no longer rounds to a finite single: the largest single
// plus half a unit in its last place (the tie rounds to the even neighbour, which is infinite).
constexpr double kSingleOverflow = 0x1.ffffffp127;

}  // namespace

float Divide(float numerator, float denominator) {
  if (denominator == 0.0f) throw ProgramError(kDivisionByZero);
  return CheckSingle(numerator / denominator);
}

float Ln(float x) {
  if (!(x > 0.0f)) throw ProgramError(kIllegalFunctionCall);
  return CheckSingle(std::log(x));
}

float Sqrt(float x) {
  if (!(x >= 0.0f)) throw ProgramError(kIllegalFunctionCall);
  return CheckSingle(std::sqrt(x));
}

float Exp(float x) {
  if (std::isnan(x)) throw ProgramError(kOverflow);
  return CheckSingle(std::exp(x));
}

float ToSingle(double x) {
  if (!(std::fabs(x) < kSingleOverflow)) throw ProgramError(kOverflow);
  return static_cast<float>(x);
}

float CheckSingle(float x) {
  if (!std::isfinite(x)) throw ProgramError(kOverflow);
  return x;
}

int RoundToInt(double x) {
  const double r = std::nearbyint(x);
  if (!(r >= static_cast<double>(INT_MIN) && r <= static_cast<double>(INT_MAX))) {
    throw ProgramError(kOverflow);
  }
  return static_cast<int>(r);
}

}  // namespace lobemap
