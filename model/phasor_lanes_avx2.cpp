// The lane sum with four doubles a vector (built with -mavx2).

#include <immintrin.h>
#include <sleef.h>

#include <cstddef>

namespace lobemap {
namespace {

constexpr std::size_t kLaneWidth = 4;

inline void VectorSinCos(const double* angle, double* sine, double* cosine) {
  const Sleef___m256d_2 r = Sleef_sincosd4_u35avx2(_mm256_load_pd(angle));
  _mm256_store_pd(sine, r.x);
  _mm256_store_pd(cosine, r.y);
}

}  // namespace
}  // namespace lobemap

#include "model/phasor_lanes_body.h"

namespace lobemap {

bool SumPhasorLanesAvx2(const PhasorLaneInput& in, PhasorLaneOutput& out) {
  return SumPhasorLanes(in, out);
}

}  // namespace lobemap
