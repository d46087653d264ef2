// The diagram actions on a screen that shows the polar frame, with both antennas loaded.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "bench/bench_support.h"
#include "model/coverage_curve.h"
#include "model/phasor_sum.h"
#include "plot/combined_field.h"
#include "plot/coverage_graph.h"
#include "plot/polar_frame.h"
#include "plot/vertical_diagram.h"

namespace lobemap::bench {
namespace {

// F2 as the command loop runs it: the 361 phasor sums, the curve and the report.
void BM_PlotCombinedField(benchmark::State& bench) {
  LoadedProgram program;
  RunEachIteration(bench, [&] { PlotCombinedField(program.state, program.console); });
}
BENCHMARK(BM_PlotCombinedField);

// F2's computation alone, without the drawing.
void BM_ComputeCombinedField(benchmark::State& bench) {
  LoadedProgram program;
  const ProgramState& s = program.state;
  for (auto _ : bench) {
    CombinedField sum = ComputeCombinedField(s.ant1.field, s.ant2.field, s.settings.spacing_deg,
                                             s.settings.phase2_deg, s.settings.freq_mhz);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_ComputeCombinedField);

// The floor under F2: the same 361 phasor sums in the same precision and order, written as
// one bare loop with nothing checked, drawn or stored beyond the result and its extremes.
struct FloorSums {
  AzimuthArray result{};
  float max_field = -1000;
  float max_az = 0;
  float min_field = 10000;
  float min_az = 0;
};

[[gnu::noinline]] FloorSums PhasorSumFloor(const ProgramState& s) {
  FloorSums out;
  const float per_cycle = s.settings.freq_mhz * 360.0f;
  const float spacing_len = s.settings.spacing_deg / per_cycle * 10032.0f;
  const float wave_len = 10032.0f / s.settings.freq_mhz;
  const float delay_len = s.settings.phase2_deg / per_cycle * 10032.0f;
  for (int i = 0; i <= 360; ++i) {
    const auto az = static_cast<float>(i);
    const auto a = static_cast<float>(static_cast<double>(az) * 0.0174532925199433);
    const float path_len = std::sin(a) * spacing_len + delay_len;
    const float phase_deg = std::fabs(path_len / wave_len * 360.0f);
    const double phase_rad = static_cast<double>(phase_deg) * 0.0174532925199433;
    const auto k = static_cast<std::size_t>(i);
    const double a2 = static_cast<double>(s.ant2.field[k]);
    const auto re = static_cast<float>(a2 * std::cos(phase_rad));
    const auto im = static_cast<float>(a2 * std::sin(phase_rad));
    const float sum_re = s.ant1.field[k] + re;
    const float field_mag = std::sqrt(sum_re * sum_re + im * im);
    if (field_mag > out.max_field) {
      out.max_field = field_mag;
      out.max_az = az;
    }
    if (field_mag < out.min_field) {
      out.min_field = field_mag;
      out.min_az = az;
    }
    out.result[k] = field_mag;
  }
  return out;
}

void BM_PhasorSumFloor(benchmark::State& bench) {
  LoadedProgram program;
  for (auto _ : bench) {
    FloorSums sums = PhasorSumFloor(program.state);
    benchmark::DoNotOptimize(sums);
  }
}
BENCHMARK(BM_PhasorSumFloor);

// F2 and its floor taken turn about in one run, so that the load of the machine weighs on
// both alike: the time shown is F2's; floor_us is the floor's, ratio is F2 over the floor.
void BM_PlotCombinedFieldOverFloor(benchmark::State& bench) {
  using Clock = std::chrono::steady_clock;
  LoadedProgram program;
  Clock::duration floor_total{};
  Clock::duration f2_total{};
  for (auto _ : bench) {
    const Clock::time_point t0 = Clock::now();
    FloorSums sums = PhasorSumFloor(program.state);
    benchmark::DoNotOptimize(sums);
    const Clock::time_point t1 = Clock::now();
    PlotCombinedField(program.state, program.console);
    benchmark::ClobberMemory();
    const Clock::time_point t2 = Clock::now();
    floor_total += t1 - t0;
    f2_total += t2 - t1;
    bench.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
  }
  const double iterations = static_cast<double>(bench.iterations());
  bench.counters["floor_us"] =
      std::chrono::duration<double, std::micro>(floor_total).count() / iterations;
  bench.counters["ratio"] = std::chrono::duration<double>(f2_total).count() /
                            std::chrono::duration<double>(floor_total).count();
}
BENCHMARK(BM_PlotCombinedFieldOverFloor)->UseManualTime();

// The polar frame, information panel and legend (start-up, F3, after F9).
void BM_DrawPolarFrame(benchmark::State& bench) {
  LoadedProgram program;
  RunEachIteration(bench, [&] { DrawPolarFrame(program.state, program.console); });
}
BENCHMARK(BM_DrawPolarFrame);

// F8: antenna 1's vertical section traced on the frame.
void BM_PlotVerticalDiagram(benchmark::State& bench) {
  LoadedProgram program;
  RunEachIteration(bench, [&] { PlotVerticalDiagram(program.state, program.console); });
}
BENCHMARK(BM_PlotVerticalDiagram);

// One curve of F9's graph as the action draws it: the tilt typed at the prompt, the legend
// and the curve. The graph is drawn once; every iteration answers the prompt with one more
// tilt, and the last answer (Enter) ends the graph outside the timing.
void BM_CoverageGraphCurve(benchmark::State& bench) {
  LoadedProgram program;
  program.state.ant_height_ft = 200;
  program.display.set_round(KeysOf("5\n"));
  program.display.set_gate([&bench] { return bench.KeepRunning(); }, KeysOf("\n"));
  DrawCoverageGraph(program.state, program.console);
}
BENCHMARK(BM_CoverageGraphCurve);

// F9's graph with no curve: captions, labels, axes and the dotted grid.
void BM_CoverageGraphFrame(benchmark::State& bench) {
  LoadedProgram program;
  program.state.ant_height_ft = 200;
  program.display.set_round(KeysOf("\n"));
  RunEachIteration(bench, [&] { DrawCoverageGraph(program.state, program.console); });
}
BENCHMARK(BM_CoverageGraphFrame);

// One curve's points alone, without drawing.
void BM_CoverageCurvePoints(benchmark::State& bench) {
  LoadedProgram program;
  const ProgramState& s = program.state;
  for (auto _ : bench) {
    std::vector<CoveragePoint> points = CoverageCurve(s.ant1.vert_field, s.ant1.vert_ref, 200, 5);
    benchmark::DoNotOptimize(points.data());
  }
}
BENCHMARK(BM_CoverageCurvePoints);

}  // namespace
}  // namespace lobemap::bench
