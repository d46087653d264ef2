#pragma once
// The two-element array sum behind the horizontal diagram, and the polar trace geometry that
// the horizontal and vertical diagrams share. Plain functions on arrays: no drawing here.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>

#include "app/program_state.h"
#include "console/checked_math.h"
#include "plot/degree_tables.h"

namespace lobemap {

// What one pass over the 361 azimuth indices leaves behind.
struct CombinedField {
  AzimuthArray result_field{};  // field_mag at every index, not divided by split_step
  float max_field = -1000;      // the largest field_mag and the first index that reached it
  float max_az = 0;
  float min_field = 10000;  // the smallest field_mag below 10000 and its first index
  float min_az = 0;
  // The working values of the last index, 360.
  float phasor2_re = 0;
  float phasor2_im = 0;
  float field_mag = 0;
};

// The phasor sum of antenna 1 and antenna 2 at every whole degree: antenna 2's field turned by
// the phase that the spacing and its feed phase give at that azimuth. Raises 11 for a zero
// frequency before anything is computed.
CombinedField ComputeCombinedField(const AzimuthArray& ant1_field, const AzimuthArray& ant2_field,
                                   float spacing_deg, float phase2_deg, float freq_mhz);

// ln 10 in single precision: levels and radii count decades.
inline constexpr float kLn10Single = 2.3025848f;
inline constexpr float kPixelsPerDecade = 86.9f;

// |ant1 + (re2, im2)|: the magnitude of antenna 1's field plus antenna 2's phasor. Inline, as
// it is the inner step of the array sum.
inline float PhasorMagnitude(float ant1, float phasor2_re, float phasor2_im) {
  const float sum_re = CheckSingle(ant1 + phasor2_re);
  const float re_sq = CheckSingle(sum_re * sum_re);
  const float im_sq = CheckSingle(phasor2_im * phasor2_im);
  return Sqrt(CheckSingle(re_sq + im_sq));
}

// Radius in pixels at which a trace draws the value v: 86.9 pixels per decade above 1, and
// v itself (within a pixel of the centre) at 1 or below.
inline float PlotRadius(float v) {
  if (v > 1.0f) return Ln(std::fabs(v)) * kPixelsPerDecade / kLn10Single;
  return v;
}

struct TracePoint {
  float x;
  float y;
};

// The centre of the polar frame in pixels.
inline constexpr float kTraceCentreX = 400.0f;
inline constexpr float kTraceCentreY = 230.0f;

// The point of a trace at drawing angle az degrees (clockwise from the right, as the screen's
// y grows downward) and radius r pixels about the frame centre (400, 230).
TracePoint PolarTracePoint(float az, float plot_radius);

// The same point at the whole degree i, 0 to 360: the angle's cosine and sine come from the
// tables, worked out once.
inline TracePoint PolarTracePointAt(std::size_t i, float plot_radius) {
  const DegreeTables& tables = WholeDegreeTables();
  const float x = tables.draw_cosine[i] * plot_radius + kTraceCentreX;
  const float y = tables.draw_sine[i] * plot_radius + kTraceCentreY;
  return {x, y};
}

// The points of the closed trace of a field over the split step, at the whole degrees 0 to
// count - 1: each field value divided by split_step, drawn at its PlotRadius. Raises 11 for a
// zero split step and 6 where a quotient overflows; entries from count on stay (0, 0).
using TracePoints = std::array<TracePoint, kWholeDegrees>;
TracePoints PolarTracePoints(const AzimuthArray& field, float split_step,
                             std::size_t count = kWholeDegrees);

// The level reported for a field value: 10 x log10(field / (10 x split_step)) dB. None for a
// field that has no level: 0, or so small that the quotient is 0.
std::optional<float> LevelDb(float field, float split_step);

}  // namespace lobemap
