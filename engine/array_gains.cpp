#include "engine/array_gains.h"

#include <algorithm>

namespace lobemap::engine {

void GainsDb(const Array& array, const double* bearings, const double* elevations,
             std::size_t count, double* out, const StopRequest* stop) {
  constexpr std::size_t kBlock = 4096;  // directions between looks at `stop`
  for (std::size_t start = 0; start < count; start += kBlock) {
    if (stop) stop->Check();
    const std::size_t end = std::min(count, start + kBlock);
    for (std::size_t k = start; k < end; ++k) out[k] = array.GainDb(bearings[k], elevations[k]);
  }
}

}  // namespace lobemap::engine
