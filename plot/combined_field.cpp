#include "plot/combined_field.h"

#include <cmath>
#include <cstddef>
#include <string>

#include "console/screen_layout.h"
#include "model/array_result.h"
#include "model/checked_math.h"
#include "model/phasor_sum.h"
#include "plot/polar_trace.h"

namespace lobemap {

namespace {

constexpr Color kTraceColor = kWhite;

// How many indices from 0 on have a quotient field / split_step that is a finite single: all
// of them unless one overflows. The fields are at least 0 and a quotient grows with its field,
// so when the largest one's is finite, all are. A split step of 0 counts as all: Divide
// raises its own error at index 0, before anything is drawn.
std::size_t IndicesBeforeOverflow(const CombinedField& sum, float split_step) {
  if (split_step == 0.0f || std::isfinite(sum.max_field / split_step)) return kWholeDegrees;
  std::size_t i = 0;
  while (std::isfinite(sum.result_field[i] / split_step)) ++i;
  return i;
}

}  // namespace

void PlotCombinedField(ProgramState& state, Console& console) {
  const CombinedField sum =
      ComputeCombinedField(state.ant1.field, state.ant2.field, state.settings.spacing_deg,
                           state.settings.phase2_deg, state.settings.freq_mhz);
  state.result_field = sum.result_field;
  state.phasor2_re = sum.phasor2_re;
  state.phasor2_im = sum.phasor2_im;
  state.field_mag = sum.field_mag;

  // The closed curve: a point at index 0, then a line on to every index, 360 closing it. The
  // points are worked out first and drawn after, so that neither loop waits on the other.
  // Should a quotient overflow part way round, the lines before its index are drawn and the
  // overflow is raised at that index, as drawing point by point would do.
  const float split_step = state.settings.split_step;
  const std::size_t count = IndicesBeforeOverflow(sum, split_step);
  state.az = 0;
  const TracePoints points = PolarTracePoints(sum.result_field, split_step, count);
  for (std::size_t i = 0; i < count; ++i) {
    state.az = static_cast<float>(i);
    const TracePoint& p = points[i];
    if (i == 0) console.PlotPoint(p.x, p.y);
    console.DrawLineTo(p.x, p.y, kTraceColor);
  }
  if (count < kWholeDegrees) {
    state.az = static_cast<float>(count);
    Divide(sum.result_field[count], split_step);  // raises this quotient's overflow
  }
  // The index one past the last, as a loop over the azimuths leaves it.
  state.az = static_cast<float>(kWholeDegrees);

  const ReportLines report =
      Report(sum.max_field, sum.max_az, sum.min_field, sum.min_az, state.settings.split_step);
  for (int k = 0; k < 4; ++k) {
    console.MoveCursor(6 + k, 2);
    // The level rows stay open; an azimuth row ends its line.
    const std::string& line = report[static_cast<std::size_t>(k)];
    if (k % 2 == 0) {
      console.PrintText(line);
    } else {
      console.PrintLine(line);
    }
  }
}

}  // namespace lobemap
