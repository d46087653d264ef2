// The lane sum with eight doubles a vector (built with -mavx512f).

#include <immintrin.h>
#include <sleef.h>

#include <cstddef>

namespace lobemap {
namespace {

constexpr std::size_t kLaneWidth = 8;

inline void VectorSinCos(const double* angle, double* sine, double* cosine) {
  const Sleef___m512d_2 r = Sleef_sincosd8_u35avx512f(_mm512_load_pd(angle));
  _mm512_store_pd(sine, r.x);
  _mm512_store_pd(cosine, r.y);
}

}  // namespace
}  // namespace lobemap

#include "model/phasor_lanes_body.h"

namespace lobemap {

bool SumPhasorLanesAvx512(const PhasorLaneInput& in, PhasorLaneOutput& out) {
  return SumPhasorLanes(in, out);
}

}  // namespace lobemap
