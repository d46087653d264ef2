/*
 * Spreads the vertical section round a full circle of trace values, then stores their magnitudes
 * for the result field. Levels are still in dB while they are placed, and are turned into field
 * values in one pass afterwards, floor entries included.
 */
#include "model/vertical_trace.h"

#include <cstddef>

#include "model/checked_math.h"
#include "model/field_db.h"
#include "model/phasor_sum.h"

namespace lobemap {

namespace {

constexpr std::size_t kAxisEntry = 210;
constexpr std::size_t kSectionDegrees = 21;

}  // namespace

AzimuthArray VerticalTraceField(const VerticalArray& vert_field, float vert_ref) {
  AzimuthArray trace;
  trace.fill(kVerticalFloorDb);
  // The section has ten entries a degree: i = 21 reads entry 420 here and entry 0 in the loop
  // below.
  for (std::size_t i = 0; i <= kSectionDegrees; ++i) trace[i] = vert_field[kAxisEntry + 10 * i];
  for (std::size_t i = 0; i <= kSectionDegrees; ++i) {
    trace[360 - i] = vert_field[kAxisEntry - 10 * i];
  }
  // Back to the file's levels, then on to field values.
  for (float& level : trace) level = DbToField(CheckSingle(level + vert_ref));
  trace[360] = trace[0];
  return trace;
}

void StoreVerticalDiagram(const AzimuthArray& trace, AzimuthArray& result_field) {
  for (std::size_t i = 0; i <= 360; i += 2) result_field[i] = PhasorMagnitude(trace[i], 0, 0);
}

}  // namespace lobemap
