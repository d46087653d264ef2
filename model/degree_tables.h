#pragma once
// The sines and cosines that depend only on a whole degree 0 to 360, worked out once: the
// sine of the array step's angle and the cosine and sine of the drawing angle. Each entry is
// the very call the direct computation makes on the very same argument, so a table entry and
// the direct value are the same single.

#include <array>
#include <cstddef>

namespace lobemap {

// Degrees to radians: the long constant for the array phases, the short one for drawing.
inline constexpr double kArrayRadians = 0.0174532925199433;
inline constexpr double kDrawRadians = 0.01745329252;

inline constexpr std::size_t kWholeDegrees = 361;  // 0 to 360

struct DegreeTables {
  // sin(a), a = single(i x kArrayRadians): the spacing term of the array sum at index i.
  std::array<float, kWholeDegrees> array_sine;
  // cos(b) and sin(b), b = single(i x kDrawRadians): a trace point at drawing angle i.
  std::array<float, kWholeDegrees> draw_cosine;
  std::array<float, kWholeDegrees> draw_sine;
};

// Works the tables out with the same library calls as the direct computation makes.
DegreeTables FillDegreeTables();

// The tables, filled on first use (thread-safe); inline, so that a loop over the indices pays
// no call for them.
inline const DegreeTables& WholeDegreeTables() {
  static const DegreeTables tables = FillDegreeTables();
  return tables;
}

}  // namespace lobemap
