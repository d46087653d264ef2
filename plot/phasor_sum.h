#pragma once
// The two-element array sum behind the horizontal diagram, and the polar trace geometry that
// the horizontal and vertical diagrams share. Plain functions on arrays: no drawing here.

#include <optional>

#include "app/program_state.h"

namespace lobemap {

// What one pass over the 361 azimuth indices leaves behind.
struct CombinedField {
  AzimuthArray result_field{};  // field_mag at every index, not divided by split_step
  float max_field = -1000;      // the largest field_mag and the first index that reached it
  float max_az = 0;
  float min_field = 10000;      // the smallest field_mag below 10000 and its first index
  float min_az = 0;
  // The working values of the last index, 360.
  float phasor2_re = 0;
  float phasor2_im = 0;
  float field_mag = 0;
};

// The phasor sum of antenna 1 and antenna 2 at every whole degree: antenna 2's field turned by
// the phase that the spacing and its feed phase give at that azimuth. Raises 11 for a zero
// frequency before anything is computed.
CombinedField ComputeCombinedField(const AzimuthArray& ant1_field,
                                   const AzimuthArray& ant2_field, float spacing_deg,
                                   float phase2_deg, float freq_mhz);

// |ant1 + (re2, im2)|: the magnitude of antenna 1's field plus antenna 2's phasor.
float PhasorMagnitude(float ant1, float phasor2_re, float phasor2_im);

// Radius in pixels at which a trace draws the value v: 86.9 pixels per decade above 1, and
// v itself (within a pixel of the centre) at 1 or below.
float PlotRadius(float v);

struct TracePoint {
  float x;
  float y;
};

// The point of a trace at drawing angle az degrees (clockwise from the right, as the screen's
// y grows downward) and radius r pixels about the frame centre (400, 230).
TracePoint PolarTracePoint(float az, float plot_radius);

// The level reported for a field value: 10 x log10(field / (10 x split_step)) dB. None for a
// field that has no level: 0, or so small that the quotient is 0.
std::optional<float> LevelDb(float field, float split_step);

}  // namespace lobemap
