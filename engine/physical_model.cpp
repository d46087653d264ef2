/*
 * Converts both fields to amplitudes, lets ComputeCombinedField add them with the spacing and
 * phase unchanged, then squares the sum element by element. The extremes are searched anew at the
 * end, because those of the amplitude sum are not on the power scale.
 */
#include "engine/physical_model.h"

#include "engine/diagram_report.h"
#include "model/checked_math.h"

namespace lobemap::engine {
namespace {

// The amplitude of an antenna fed half the power: sqrt(value / 2).
AzimuthArray HalfPowerAmplitudes(const AzimuthArray& field) {
  AzimuthArray amplitude{};
  for (std::size_t i = 0; i < field.size(); ++i) amplitude[i] = Sqrt(Divide(field[i], 2.0f));
  return amplitude;
}

}  // namespace

CombinedField ComputePhysicalField(const AzimuthArray& ant1_field, const AzimuthArray& ant2_field,
                                   float spacing_deg, float phase2_deg, float freq_mhz) {
  // The program's own phasor sum, on amplitudes instead of power-scale values.
  const CombinedField amplitudes =
      ComputeCombinedField(HalfPowerAmplitudes(ant1_field), HalfPowerAmplitudes(ant2_field),
                           spacing_deg, phase2_deg, freq_mhz);
  CombinedField power;
  for (std::size_t i = 0; i < power.result_field.size(); ++i) {
    const float magnitude = amplitudes.result_field[i];
    // Two fields of 10 in phase: each amplitude is sqrt(5) = 2.236, their sum 4.472, squared 20,
    // twice the 10 of one antenna.
    power.result_field[i] = CheckSingle(magnitude * magnitude);
  }
  const Extremes extremes = FindExtremes(power.result_field, 1);
  power.max_field = extremes.max_field;
  power.max_az = extremes.max_az;
  power.min_field = extremes.min_field;
  power.min_az = extremes.min_az;
  return power;
}

}  // namespace lobemap::engine
