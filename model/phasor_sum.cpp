#include "model/phasor_sum.h"

#include <cmath>
#include <cstddef>
#include <optional>

#include "model/checked_math.h"
#include "model/phasor_lanes.h"

namespace lobemap {

namespace {

// A wavelength in the length unit of the spacing, times the frequency in MHz.
constexpr float kWaveLengthMhz = 10032.0f;
constexpr float kDegreesPerCycle = 360.0f;

// degrees / (freq x 360) x 10032: an angle in degrees as a length at this frequency.
float DegreesAsLength(float degrees, float freq_mhz) {
  const float per_cycle = CheckSingle(freq_mhz * kDegreesPerCycle);
  return CheckSingle(Divide(degrees, per_cycle) * kWaveLengthMhz);
}

// The lane sum this processor runs, or none.
using LaneSum = bool (*)(const PhasorLaneInput&, PhasorLaneOutput&);

LaneSum ChooseLaneSum() {
#if defined(__x86_64__) && !defined(LOBEMAP_NO_LANES)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f")) return SumPhasorLanesAvx512;
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) return SumPhasorLanesAvx2;
#endif
  return nullptr;
}

}  // namespace

CombinedField ComputeCombinedFieldIndexByIndex(const AzimuthArray& ant1_field,
                                               const AzimuthArray& ant2_field, float spacing_deg,
                                               float phase2_deg, float freq_mhz) {
  CombinedField out;
  const float spacing_len = DegreesAsLength(spacing_deg, freq_mhz);
  const float wave_len = Divide(kWaveLengthMhz, freq_mhz);
  // Antenna 2's feed phase as a length is the same at every index.
  const float delay_len = DegreesAsLength(phase2_deg, freq_mhz);
  const std::array<float, kWholeDegrees>& sine = WholeDegreeTables().array_sine;
  for (std::size_t i = 0; i < kWholeDegrees; ++i) {
    const auto az = static_cast<float>(i);
    float path_len = CheckSingle(sine[i] * spacing_len);
    path_len = CheckSingle(path_len + delay_len);
    const float phase_deg = std::fabs(CheckSingle(Divide(path_len, wave_len) * kDegreesPerCycle));
    const double phase_rad = static_cast<double>(phase_deg) * kArrayRadians;
    out.phasor2_re = ToSingle(static_cast<double>(ant2_field[i]) * std::cos(phase_rad));
    out.phasor2_im = ToSingle(static_cast<double>(ant2_field[i]) * std::sin(phase_rad));
    out.field_mag = PhasorMagnitude(ant1_field[i], out.phasor2_re, out.phasor2_im);
    // Strict comparisons: on equal values the earlier, lower index is kept.
    if (out.field_mag > out.max_field) {
      out.max_field = out.field_mag;
      out.max_az = az;
    }
    if (out.field_mag < out.min_field) {
      out.min_field = out.field_mag;
      out.min_az = az;
    }
    out.result_field[i] = out.field_mag;
  }
  return out;
}

CombinedField ComputeCombinedField(const AzimuthArray& ant1_field, const AzimuthArray& ant2_field,
                                   float spacing_deg, float phase2_deg, float freq_mhz) {
  static const LaneSum lane_sum = ChooseLaneSum();
  if (lane_sum == nullptr) {
    return ComputeCombinedFieldIndexByIndex(ant1_field, ant2_field, spacing_deg, phase2_deg,
                                            freq_mhz);
  }
  // The per-case terms raise their errors (11 for a zero frequency) before any index.
  const float spacing_len = DegreesAsLength(spacing_deg, freq_mhz);
  const float wave_len = Divide(kWaveLengthMhz, freq_mhz);
  const float delay_len = DegreesAsLength(phase2_deg, freq_mhz);
  CombinedField out;
  PhasorLaneOutput lanes;
  lanes.field_mag = out.result_field.data();
  const PhasorLaneInput in{WholeDegreeTables().array_sine.data(),
                           ant1_field.data(),
                           ant2_field.data(),
                           spacing_len,
                           delay_len,
                           wave_len};
  if (!lane_sum(in, lanes)) {
    // A value that is not finite, or a phasor whose single the vector sine and cosine cannot
    // vouch for: index by index, which also raises an error at the index where it occurs.
    return ComputeCombinedFieldIndexByIndex(ant1_field, ant2_field, spacing_deg, phase2_deg,
                                            freq_mhz);
  }
  out.max_field = lanes.max_field;
  out.max_az = static_cast<float>(lanes.max_index);
  // The null starts at 10000 and only a smaller value takes its place.
  if (lanes.min_field < out.min_field) {
    out.min_field = lanes.min_field;
    out.min_az = static_cast<float>(lanes.min_index);
  }
  out.phasor2_re = lanes.phasor2_re;
  out.phasor2_im = lanes.phasor2_im;
  out.field_mag = out.result_field[kWholeDegrees - 1];
  return out;
}

std::optional<float> LevelDb(float field, float split_step) {
  const float reference = CheckSingle(split_step * 10.0f);
  const float ratio = Divide(field, reference);
  if (ratio == 0.0f) return std::nullopt;
  return Ln(ratio) * 10.0f / kLn10Single;
}

}  // namespace lobemap
