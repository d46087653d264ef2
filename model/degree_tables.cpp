#include "model/degree_tables.h"

#include <cmath>

#include "model/checked_math.h"

namespace lobemap {

DegreeTables FillDegreeTables() {
  DegreeTables t{};
  // A run-time loop over the indices: each entry comes from the maths library as the direct
  // computation's does, never from a value the compiler worked out in advance.
  for (std::size_t i = 0; i < kWholeDegrees; ++i) {
    const auto degrees = static_cast<double>(static_cast<float>(i));
    const float a = ToSingle(degrees * kArrayRadians);
    t.array_sine[i] = std::sin(a);
    const float b = ToSingle(degrees * kDrawRadians);
    t.draw_cosine[i] = std::cos(b);
    t.draw_sine[i] = std::sin(b);
  }
  return t;
}

}  // namespace lobemap
