#include "plot/vertical_trace.h"

#include <cstddef>

#include "console/checked_math.h"

namespace lobemap {

namespace {

constexpr float kLn10 = 2.3025848f;
constexpr std::size_t kAxisEntry = 210;
constexpr std::size_t kSectionDegrees = 21;

}  // namespace

AzimuthArray VerticalTraceField(const VerticalArray& vert_field, float vert_ref) {
  AzimuthArray trace;
  trace.fill(kVerticalFloorDb);
  for (std::size_t i = 0; i <= kSectionDegrees; ++i) trace[i] = vert_field[kAxisEntry + 10 * i];
  for (std::size_t i = 0; i <= kSectionDegrees; ++i) {
    trace[360 - i] = vert_field[kAxisEntry - 10 * i];
  }
  // Back to the file's levels and on to field values: add vert_ref, times ln 10, over 10,
  // exponential, times 10.
  for (float& level : trace) {
    const float db = CheckSingle(level + vert_ref);
    level = CheckSingle(Exp(db * kLn10 / 10.0f) * 10.0f);
  }
  trace[360] = trace[0];
  return trace;
}

}  // namespace lobemap
