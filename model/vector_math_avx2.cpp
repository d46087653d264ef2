// The vector functions with four doubles a vector (built with -mavx2 -mfma).

#define LOBEMAP_LANES 4
#define LOBEMAP_LOAD _mm256_load_pd
#define LOBEMAP_STORE _mm256_store_pd
#define LOBEMAP_SLEEF(name) Sleef_##name##d4_u10avx2

#include "model/vector_math_body.h"

namespace lobemap {

const VectorMath& VectorMathAvx2() {
  return kFunctions;
}

}  // namespace lobemap
