// The vector functions with eight doubles a vector (built with -mavx512f).

#define LOBEMAP_LANES 8
#define LOBEMAP_LOAD _mm512_load_pd
#define LOBEMAP_STORE _mm512_store_pd
#define LOBEMAP_SLEEF(name) Sleef_##name##d8_u10avx512f

#include "model/vector_math_body.h"

namespace lobemap {

const VectorMath& VectorMathAvx512() {
  return kFunctions;
}

}  // namespace lobemap
