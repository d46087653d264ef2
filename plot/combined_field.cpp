#include "plot/combined_field.h"

#include <string>

#include "console/checked_math.h"
#include "console/number_format.h"
#include "plot/phasor_sum.h"

namespace lobemap {

namespace {

constexpr int kTraceColor = 15;

// "Max gain:" or "Max null:", the level in its six-character slot, and "dB"; a field without a
// level in dB shows "  -Inf" in the slot.
void PrintLevelRow(Console& console, int row, const char* label, float field, float split_step) {
  console.MoveCursor(row, 2);
  console.PrintText(label);
  const std::optional<float> level = LevelDb(field, split_step);
  console.PrintText(level ? FormatUsing("####.#", *level) : std::string("  -Inf"));
  console.PrintText("dB");
}

// "      AZ:", the frame's azimuth of the index, and the degree sign.
void PrintAzimuthRow(Console& console, int row, float index) {
  console.MoveCursor(row, 2);
  console.PrintText("      AZ:");
  console.PrintNumber(360.0f - index);
  console.PrintLine("\xF8");
}

}  // namespace

void PlotCombinedField(ProgramState& state, Console& console) {
  const CombinedField sum = ComputeCombinedField(state.ant1_field, state.ant2_field,
                                                 state.spacing_deg, state.phase2_deg,
                                                 state.freq_mhz);
  state.result_field = sum.result_field;
  state.phasor2_re = sum.phasor2_re;
  state.phasor2_im = sum.phasor2_im;
  state.field_mag = sum.field_mag;

  // The closed curve: a point at index 0, then a line on to every index, 360 closing it.
  for (state.az = 0; state.az <= 360.0f; state.az += 1.0f) {
    const auto i = static_cast<std::size_t>(RoundToInt(state.az));
    const float v = Divide(sum.result_field[i], state.split_step);
    const TracePoint p = PolarTracePoint(state.az, PlotRadius(v));
    if (state.az == 0.0f) console.PlotPoint(p.x, p.y);
    console.DrawLineTo(p.x, p.y, kTraceColor);
  }

  PrintLevelRow(console, 6, "Max gain:", sum.max_field, state.split_step);
  PrintAzimuthRow(console, 7, sum.max_az);
  PrintLevelRow(console, 8, "Max null:", sum.min_field, state.split_step);
  PrintAzimuthRow(console, 9, sum.min_az);
}

}  // namespace lobemap
