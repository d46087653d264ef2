#pragma once
// The array sum of one case over all 361 indices at once, in the vector width of the processor:
// every single-precision step as the index-by-index sum takes it, the sine and cosine from a
// vector library. Each lane result is proven to be the index-by-index one, or the whole case is
// reported as unproven and the caller sums it index by index.

#include <cstdint>

namespace lobemap {

// What does not change from index to index.
struct PhasorLaneInput {
  const float* spacing_sine;  // sin of each index's array angle, 361 values
  const float* ant1;          // 361 values
  const float* ant2;          // 361 values
  float spacing_len;          // the spacing as a length
  float delay_len;            // antenna 2's feed phase as a length
  float wave_len;
};

struct PhasorLaneOutput {
  float* field_mag;      // 361 values
  float phasor2_re = 0;  // of index 360
  float phasor2_im = 0;
  float max_field = 0;  // the largest value and the first index that has it
  std::uint32_t max_index = 0;
  float min_field = 0;  // the smallest value and the first index that has it
  std::uint32_t min_index = 0;
};

// True when every value of the case is finite and each phasor's single is the one the scalar
// sine and cosine give; false leaves the output unspecified.
bool SumPhasorLanesAvx512(const PhasorLaneInput& in, PhasorLaneOutput& out);
bool SumPhasorLanesAvx2(const PhasorLaneInput& in, PhasorLaneOutput& out);

}  // namespace lobemap
