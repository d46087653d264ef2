/*
 * Adds two antenna fields as phasors at 361 azimuths and returns the largest and smallest
 * magnitude with their indices. Separate passes compute the phase angles, their sines and cosines,
 * the magnitudes and then the extremes, so the costly trigonometry runs on whole vectors.
 */
#include "bench/peer_case.h"

#include <immintrin.h>
#include <sleef.h>

#include <cmath>

#include "model/degree_tables.h"

namespace lobemap::bench {

PeerExtremes PeerSumCase(const AzimuthArray& ant1, const AzimuthArray& ant2, float spacing,
                         float phase, float freq) {
  const float* sine = WholeDegreeTables().array_sine.data();
  const float per_cycle = freq * 360.0f;
  const float spacing_len = spacing / per_cycle * 10032.0f;
  const float delay_len = phase / per_cycle * 10032.0f;
  const float wave_len = 10032.0f / freq;
  // 368 is the next multiple of 8 above 361, so the vector loops need no remainder step; the
  // padding stays zero and its results go unread. The aligned loads and stores rely on
  // alignas(64).
  alignas(64) double angle[368] = {};
  for (int i = 0; i < 361; ++i) {
    const float path = sine[i] * spacing_len + delay_len;
    // Dropping the sign only flips the sine, which is squared later. Spacing 90 and phase 45 give
    // 135 degrees where the sine is 1, and 45 where it is -1.
    angle[i] = static_cast<double>(std::fabs(path / wave_len * 360.0f)) * kArrayRadians;
  }
  alignas(64) double s[368];
  alignas(64) double c[368];
  // The widest vectors this processor has (the file is built with -march=native).
#if defined(__AVX512F__)
  for (int i = 0; i < 368; i += 8) {
    const Sleef___m512d_2 r = Sleef_sincosd8_u35avx512f(_mm512_load_pd(angle + i));
    _mm512_store_pd(s + i, r.x);
    _mm512_store_pd(c + i, r.y);
  }
#elif defined(__AVX2__) && defined(__FMA__)
  for (int i = 0; i < 368; i += 4) {
    const Sleef___m256d_2 r = Sleef_sincosd4_u35avx2(_mm256_load_pd(angle + i));
    _mm256_store_pd(s + i, r.x);
    _mm256_store_pd(c + i, r.y);
  }
#else
  for (int i = 0; i < 368; ++i) {
    s[i] = std::sin(angle[i]);
    c[i] = std::cos(angle[i]);
  }
#endif
  alignas(64) float mag[361];
  for (std::size_t i = 0; i < 361; ++i) {
    const auto a2 = static_cast<double>(ant2[i]);
    const auto re = static_cast<float>(a2 * c[i]);
    const auto im = static_cast<float>(a2 * s[i]);
    const float sum = ant1[i] + re;
    mag[i] = std::sqrt(sum * sum + im * im);
  }
  PeerExtremes e;
  for (int i = 0; i < 361; ++i) {
    // The strict comparison keeps the first index among equal values.
    if (mag[i] > e.max_field) {
      e.max_field = mag[i];
      e.max_index = i;
    }
    if (mag[i] < e.min_field) {
      e.min_field = mag[i];
      e.min_index = i;
    }
  }
  return e;
}

}  // namespace lobemap::bench
