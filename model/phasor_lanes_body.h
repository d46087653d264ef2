// The body of the lane sum, compiled once per instruction set by the file that includes it
// after defining kLaneWidth and VectorSinCos(angle, sine, cosine) for kLaneWidth lanes. It
// uses no inline function with external linkage, so that no code built for one instruction
// set is shared with the rest of the program.

#include <cstddef>
#include <cstdint>

#include "model/degree_tables.h"
#include "model/phasor_lanes.h"

namespace lobemap {
namespace {

constexpr std::size_t kIndices = 361;
constexpr std::size_t kPadded = (kIndices + kLaneWidth - 1) / kLaneWidth * kLaneWidth;

// Past this angle in radians the vector library's reduction is not relied on.
constexpr double kLargestAngle = 1e6;

// A double turned into a single by the scalar sine and cosine differs from ours by a unit or
// two in the last place of the double (measured: at most one). Rounding is monotonic, so when
// both ends of a band 2^-44 of the value wide round to the same single, every double inside it
// does, and the single is the scalar path's. A zero field gives a zero of the cosine's sign
// either way, and the band's ends, -0 and +0, compare equal.
constexpr double kBand = 0x1p-44;

inline std::uint32_t Bits(float x) {
  return __builtin_bit_cast(std::uint32_t, x);
}

inline std::uint32_t Straddles(double p) {
  const double band = __builtin_fabs(p) * kBand;
  return static_cast<std::uint32_t>(static_cast<float>(p - band) != static_cast<float>(p + band));
}

bool SumPhasorLanes(const PhasorLaneInput& in, PhasorLaneOutput& out) {
  alignas(64) double angle[kPadded];
  std::uint32_t unproven = 0;
  for (std::size_t i = 0; i < kIndices; ++i) {
    float path_len = in.spacing_sine[i] * in.spacing_len;
    path_len = path_len + in.delay_len;
    const float turns = path_len / in.wave_len;
    const float phase_deg = __builtin_fabsf(turns * 360.0f);
    angle[i] = static_cast<double>(phase_deg) * kArrayRadians;
    unproven |= static_cast<std::uint32_t>(!(angle[i] <= kLargestAngle));
  }
  for (std::size_t i = kIndices; i < kPadded; ++i) angle[i] = 0;

  alignas(64) double sine[kPadded];
  alignas(64) double cosine[kPadded];
  for (std::size_t i = 0; i < kPadded; i += kLaneWidth)
    VectorSinCos(angle + i, sine + i, cosine + i);

  float* field_mag = out.field_mag;
  std::uint32_t largest = 0;
  std::uint32_t smallest = 0xffffffffu;
  for (std::size_t i = 0; i < kIndices; ++i) {
    const double ant2 = static_cast<double>(in.ant2[i]);
    const double re = ant2 * cosine[i];
    const double im = ant2 * sine[i];
    unproven |= Straddles(re) | Straddles(im);
    const float phasor2_re = static_cast<float>(re);
    const float phasor2_im = static_cast<float>(im);
    const float sum_re = in.ant1[i] + phasor2_re;
    const float re_sq = sum_re * sum_re;
    const float im_sq = phasor2_im * phasor2_im;
    const float mag = __builtin_sqrtf(re_sq + im_sq);
    field_mag[i] = mag;
    // A magnitude is +0 or more, so its bits order as it does; an infinity or a NaN has larger
    // bits than any finite value.
    const std::uint32_t bits = Bits(mag);
    largest = bits > largest ? bits : largest;
    smallest = bits < smallest ? bits : smallest;
  }
  if (unproven != 0 || largest >= 0x7f800000u) return false;

  std::uint32_t max_index = kIndices;
  std::uint32_t min_index = kIndices;
  for (std::size_t i = 0; i < kIndices; ++i) {
    const std::uint32_t bits = Bits(field_mag[i]);
    const auto index = static_cast<std::uint32_t>(i);
    const std::uint32_t at_max = bits == largest ? index : kIndices;
    const std::uint32_t at_min = bits == smallest ? index : kIndices;
    max_index = at_max < max_index ? at_max : max_index;
    min_index = at_min < min_index ? at_min : min_index;
  }
  out.max_field = __builtin_bit_cast(float, largest);
  out.max_index = max_index;
  out.min_field = __builtin_bit_cast(float, smallest);
  out.min_index = min_index;
  const double ant2_last = static_cast<double>(in.ant2[kIndices - 1]);
  out.phasor2_re = static_cast<float>(ant2_last * cosine[kIndices - 1]);
  out.phasor2_im = static_cast<float>(ant2_last * sine[kIndices - 1]);
  return true;
}

}  // namespace
}  // namespace lobemap
