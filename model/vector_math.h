#pragma once
// Elementwise double functions over arrays in the widest vector unit of the processor (AVX-512,
// AVX2, else SSE2, picked once at run time), from SLEEF's functions of at most one unit in the
// last place. Each element's result depends on that element alone, so it is the same wherever
// the element stands in an array; it may differ from the C library's in the last bit.

#include <cstddef>

namespace lobemap {

// Every count passed to these functions is a multiple of this; arrays are 64-byte aligned.
inline constexpr std::size_t kVectorLanes = 8;

struct VectorMath {
  void (*atan2)(const double* y, const double* x, double* out, std::size_t count);
  void (*asin)(const double* x, double* out, std::size_t count);
  void (*cos)(const double* x, double* out, std::size_t count);
  void (*exp)(const double* x, double* out, std::size_t count);
  void (*sincos)(const double* x, double* sine, double* cosine, std::size_t count);
};

// The functions for this processor.
const VectorMath& Vectorised();

// Each instruction set's functions; a build without them (the web page) has the C library's.
const VectorMath& VectorMathAvx512();
const VectorMath& VectorMathAvx2();
const VectorMath& VectorMathSse2();

}  // namespace lobemap
