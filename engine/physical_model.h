#pragma once
// The array as power and field amplitudes behave: each antenna gets half of the transmitter's
// power, its amplitude is the square root of half its power-scale value, the two amplitudes are
// added as phasors with the program's phase, and the result is the square of the magnitude,
// back on the power scale (10 is 0 dB). The program itself adds the power-scale values as if
// they were amplitudes.

#include "model/diagram_arrays.h"
#include "model/phasor_sum.h"

namespace lobemap::engine {

// result_field holds the squared magnitudes; max and min are the first indices that reach the
// largest and the smallest of them. The phasor working values are not kept.
CombinedField ComputePhysicalField(const AzimuthArray& ant1_field, const AzimuthArray& ant2_field,
                                   float spacing_deg, float phase2_deg, float freq_mhz);

}  // namespace lobemap::engine
