/*
 * Draws a field as a closed trace over the polar frame, one line segment for every second degree.
 * Each value passes through the array sum with a zero phasor, which leaves its magnitude, and is
 * then divided by the split step for drawing only.
 */
#include "plot/vertical_diagram.h"

#include <cstddef>

#include "console/screen_layout.h"
#include "model/checked_math.h"
#include "model/phasor_sum.h"
#include "model/vertical_trace.h"
#include "plot/polar_trace.h"

namespace lobemap {

namespace {

constexpr Color kTraceColor = kWhite;

}  // namespace

void PlotVerticalDiagram(ProgramState& state, Console& console) {
  console.MoveCursor(2, 70);
  console.SetColor(kCyan);
  // The two trailing spaces make ten characters, enough to cover "HORIZONTAL" from the frame.
  console.PrintText("VERTICAL  ");
  console.SetColor(kWhite);
  PlotPolarTrace(state, console, VerticalTraceField(state.ant1.vert_field, state.ant1.vert_ref));
}

void PlotPolarTrace(ProgramState& state, Console& console, const AzimuthArray& trace) {
  // The odd entries of result_field keep their earlier values, and az ends at 362.
  for (state.az = 0; state.az <= 360.0f; state.az += 2.0f) {
    const auto i = static_cast<std::size_t>(RoundToInt(static_cast<double>(state.az)));
    state.phasor2_re = 0;
    state.phasor2_im = 0;
    state.field_mag = PhasorMagnitude(trace[i], state.phasor2_re, state.phasor2_im);
    const float w = Divide(state.field_mag, state.settings.split_step);
    state.result_field[i] = state.field_mag;
    const TracePoint p = PolarTracePoint(state.az, PlotRadius(w));
    // Gives the first DrawLineTo its starting point.
    if (state.az == 0.0f) console.PlotPoint(p.x, p.y);
    console.DrawLineTo(p.x, p.y, kTraceColor);
  }
  console.MoveCursor(1, 1);
}

}  // namespace lobemap
