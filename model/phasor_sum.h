#pragma once
// The two-element array sum behind the horizontal diagram and the level it reports: plain
// functions on arrays.

#include <array>
#include <optional>

#include "model/checked_math.h"
#include "model/degree_tables.h"
#include "model/diagram_arrays.h"

namespace lobemap {

// What one pass over the 361 azimuth indices leaves behind.
struct CombinedField {
  AzimuthArray result_field{};  // field_mag at every index, not divided by split_step
  float max_field = -1000;      // the largest field_mag and the first index that reached it
  float max_az = 0;
  float min_field = 10000;  // the smallest field_mag below 10000 and its first index
  float min_az = 0;
  // The working values of the last index, 360.
  float phasor2_re = 0;
  float phasor2_im = 0;
  float field_mag = 0;
};

// The phasor sum of antenna 1 and antenna 2 at every whole degree: antenna 2's field turned by
// the phase that the spacing and its feed phase give at that azimuth. Raises 11 for a zero
// frequency before anything is computed, and an overflow at the first index where one occurs.
// All indices at once in the processor's vector width where it can, with the very figures of
// the sum index by index.
CombinedField ComputeCombinedField(const AzimuthArray& ant1_field, const AzimuthArray& ant2_field,
                                   float spacing_deg, float phase2_deg, float freq_mhz);

// The same sum one index after another, each step checked as it is taken, with the scalar
// double sine and cosine: what ComputeCombinedField falls back on, and its reference.
CombinedField ComputeCombinedFieldIndexByIndex(const AzimuthArray& ant1_field,
                                               const AzimuthArray& ant2_field, float spacing_deg,
                                               float phase2_deg, float freq_mhz);

// ln 10 in single precision: levels and radii count decades.
inline constexpr float kLn10Single = 2.3025848f;

// |ant1 + (re2, im2)|: the magnitude of antenna 1's field plus antenna 2's phasor. Inline, as
// it is the inner step of the array sum.
inline float PhasorMagnitude(float ant1, float phasor2_re, float phasor2_im) {
  const float sum_re = CheckSingle(ant1 + phasor2_re);
  const float re_sq = CheckSingle(sum_re * sum_re);
  const float im_sq = CheckSingle(phasor2_im * phasor2_im);
  return Sqrt(CheckSingle(re_sq + im_sq));
}

// The level reported for a field value: 10 x log10(field / (10 x split_step)) dB. None for a
// field that has no level: 0, or so small that the quotient is 0.
std::optional<float> LevelDb(float field, float split_step);

}  // namespace lobemap
