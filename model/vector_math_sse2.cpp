// The vector functions with two doubles a vector: SSE2, which every x86-64 processor has.

#define LOBEMAP_LANES 2
#define LOBEMAP_LOAD _mm_load_pd
#define LOBEMAP_STORE _mm_store_pd
#define LOBEMAP_SLEEF(name) Sleef_##name##d2_u10sse2

#include "model/vector_math_body.h"

namespace lobemap {

const VectorMath& VectorMathSse2() {
  return kFunctions;
}

}  // namespace lobemap
