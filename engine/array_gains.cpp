#include "engine/array_gains.h"

#include <algorithm>
#include <span>

namespace lobemap::engine {

void GainsDb(const Array& array, const double* bearings, const double* elevations,
             std::size_t count, double* out, const StopRequest* stop) {
  constexpr std::size_t kBlock = 4096;  // directions between looks at `stop`
  for (std::size_t start = 0; start < count; start += kBlock) {
    if (stop) stop->Check();
    const std::size_t end = std::min(count, start + kBlock);
    const std::size_t n = end - start;
    // Each antenna over the block of directions at once, in the vector unit.
    array.GainsDb(std::span<const double>(bearings + start, n),
                  std::span<const double>(elevations + start, n),
                  std::span<double>(out + start, n));
  }
}

}  // namespace lobemap::engine
