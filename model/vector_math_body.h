// The body of the vector functions, compiled once per instruction set by the file that includes
// it after defining LOBEMAP_LANES (doubles a vector), LOBEMAP_VD (the vector type), LOBEMAP_LOAD,
// LOBEMAP_STORE and LOBEMAP_SLEEF(name) (SLEEF's function of that name for the width). Every
// function has internal linkage, so that no code built for one instruction set is shared with
// the rest of the program.

#include <immintrin.h>
#include <sleef.h>

#include <cstddef>

#include "model/vector_math.h"

namespace lobemap {
namespace {

static_assert(kVectorLanes % LOBEMAP_LANES == 0);

void Atan2(const double* y, const double* x, double* out, std::size_t count) {
  for (std::size_t i = 0; i < count; i += LOBEMAP_LANES) {
    LOBEMAP_STORE(out + i, LOBEMAP_SLEEF(atan2)(LOBEMAP_LOAD(y + i), LOBEMAP_LOAD(x + i)));
  }
}

void Asin(const double* x, double* out, std::size_t count) {
  for (std::size_t i = 0; i < count; i += LOBEMAP_LANES) {
    LOBEMAP_STORE(out + i, LOBEMAP_SLEEF(asin)(LOBEMAP_LOAD(x + i)));
  }
}

void Cos(const double* x, double* out, std::size_t count) {
  for (std::size_t i = 0; i < count; i += LOBEMAP_LANES) {
    LOBEMAP_STORE(out + i, LOBEMAP_SLEEF(cos)(LOBEMAP_LOAD(x + i)));
  }
}

void Exp(const double* x, double* out, std::size_t count) {
  for (std::size_t i = 0; i < count; i += LOBEMAP_LANES) {
    LOBEMAP_STORE(out + i, LOBEMAP_SLEEF(exp)(LOBEMAP_LOAD(x + i)));
  }
}

void SinCos(const double* x, double* sine, double* cosine, std::size_t count) {
  for (std::size_t i = 0; i < count; i += LOBEMAP_LANES) {
    const auto r = LOBEMAP_SLEEF(sincos)(LOBEMAP_LOAD(x + i));
    LOBEMAP_STORE(sine + i, r.x);
    LOBEMAP_STORE(cosine + i, r.y);
  }
}

constexpr VectorMath kFunctions{Atan2, Asin, Cos, Exp, SinCos};

}  // namespace
}  // namespace lobemap
