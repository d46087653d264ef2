/*
 * Supplies the table of array functions that callers work through. An Emscripten build answers
 * every request with one table of plain C library loops; other builds ask the processor once which
 * instruction sets it has and keep the widest table that fits.
 */
#include "model/vector_math.h"

#include <cmath>

namespace lobemap {

#if defined(__EMSCRIPTEN__)

namespace {

void Atan2(const double* y, const double* x, double* out, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) out[i] = std::atan2(y[i], x[i]);
}
void Asin(const double* x, double* out, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) out[i] = std::asin(x[i]);
}
void Cos(const double* x, double* out, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) out[i] = std::cos(x[i]);
}
void Exp(const double* x, double* out, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) out[i] = std::exp(x[i]);
}
// x and sine must be different arrays: the sine is stored before x[i] is read again for the
// cosine.
void SinCos(const double* x, double* sine, double* cosine, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    sine[i] = std::sin(x[i]);
    cosine[i] = std::cos(x[i]);
  }
}

// The order is that of VectorMath's members. Asin, Cos and Exp have the same signature, so a swap
// would compile unnoticed.
constexpr VectorMath kLibrary{Atan2, Asin, Cos, Exp, SinCos};

}  // namespace

const VectorMath& VectorMathAvx512() {
  return kLibrary;
}
const VectorMath& VectorMathAvx2() {
  return kLibrary;
}
const VectorMath& VectorMathSse2() {
  return kLibrary;
}
const VectorMath& Vectorised() {
  return kLibrary;
}

#else

const VectorMath& Vectorised() {
  static const VectorMath& chosen = [&]() -> const VectorMath& {
    if (__builtin_cpu_supports("avx512f")) return VectorMathAvx512();
    // The AVX2 functions are built with FMA as well, so both must be present.
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) return VectorMathAvx2();
    return VectorMathSse2();
  }();
  return chosen;
}

#endif

}  // namespace lobemap
