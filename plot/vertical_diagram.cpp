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

// Puts antenna 1's horizontal field back however the trace ends.
class FieldLoan {
 public:
  explicit FieldLoan(AzimuthArray& field) : field_(field), saved_field_(field) {}
  FieldLoan(const FieldLoan&) = delete;
  FieldLoan& operator=(const FieldLoan&) = delete;
  ~FieldLoan() { field_ = saved_field_; }

 private:
  AzimuthArray& field_;
  AzimuthArray saved_field_;
};

}  // namespace

void PlotVerticalDiagram(ProgramState& state, Console& console) {
  console.MoveCursor(2, 70);
  console.SetColor(kCyan);
  console.PrintText("VERTICAL  ");
  console.SetColor(kWhite);
  const AzimuthArray trace = VerticalTraceField(state.vert_field, state.vert_ref);
  const FieldLoan loan(state.ant1_field);
  state.ant1_field = trace;
  PlotPolarTrace(state, console);
}

void PlotPolarTrace(ProgramState& state, Console& console) {
  for (state.az = 0; state.az <= 360.0f; state.az += 2.0f) {
    const auto i = static_cast<std::size_t>(RoundToInt(static_cast<double>(state.az)));
    state.phasor2_re = 0;
    state.phasor2_im = 0;
    state.field_mag = PhasorMagnitude(state.ant1_field[i], state.phasor2_re, state.phasor2_im);
    const float w = Divide(state.field_mag, state.split_step);
    state.result_field[i] = state.field_mag;
    const TracePoint p = PolarTracePoint(state.az, PlotRadius(w));
    if (state.az == 0.0f) console.PlotPoint(p.x, p.y);
    console.DrawLineTo(p.x, p.y, kTraceColor);
  }
  console.MoveCursor(1, 1);
}

}  // namespace lobemap
