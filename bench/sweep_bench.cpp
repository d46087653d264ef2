// A sweep's cost per case: the kernel (all 361 indices at once), the same sum index by index,
// the peer's bare loop that is its floor, and a whole row formatted; and the design search on
// the worked case of the README.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_support.h"
#include "bench/peer_case.h"
#include "bench/worked_search.h"
#include "engine/design_search.h"
#include "engine/ordered_work.h"
#include "engine/sweep.h"
#include "model/phasor_sum.h"

namespace lobemap::bench {
namespace {

// The phase steps by a degree each case, as in a sweep, so that no two cases are alike.
float NextPhase(float& phase) {
  phase = phase >= 359.0f ? 0.0f : phase + 1.0f;
  return phase;
}

using SumFunction = CombinedField (*)(const AzimuthArray&, const AzimuthArray&, float, float,
                                      float);

// The kernel, and the same sum index by index.
void BM_SweepKernel(benchmark::State& bench, SumFunction sum) {
  LoadedProgram program;
  const ProgramState& s = program.state;
  float phase = 0;
  for (auto _ : bench) {
    CombinedField field =
        sum(s.ant1.field, s.ant2.field, s.settings.spacing_deg, NextPhase(phase), 875);
    benchmark::DoNotOptimize(field);
  }
}
BENCHMARK_CAPTURE(BM_SweepKernel, AllIndicesAtOnce, ComputeCombinedField);
BENCHMARK_CAPTURE(BM_SweepKernel, IndexByIndex, ComputeCombinedFieldIndexByIndex);

// The floor: the peer's loop, nothing checked or kept but the extremes.
void BM_SweepFloor(benchmark::State& bench) {
  LoadedProgram program;
  const ProgramState& s = program.state;
  float phase = 0;
  for (auto _ : bench) {
    PeerExtremes e =
        PeerSumCase(s.ant1.field, s.ant2.field, s.settings.spacing_deg, NextPhase(phase), 875);
    benchmark::DoNotOptimize(e);
  }
}
BENCHMARK(BM_SweepFloor);

// A whole CSV row: the sum, the levels and the text.
void BM_SweepRow(benchmark::State& bench) {
  LoadedProgram program;
  const engine::SweepArray array{program.state.ant1.field, program.state.ant2.field, 875, 1, false};
  std::string text;
  float phase = 0;
  for (auto _ : bench) {
    text.clear();
    engine::AppendSweepRow(text, engine::SweepSetting(array, 90, NextPhase(phase)),
                           engine::SweepFormat::kCsv);
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_SweepRow);

// The worked search (bench/worked_search.h) on one thread and on all of them.
void BM_FindWorkedCase(benchmark::State& bench) {
  const engine::DesignArray array = WorkedSearchArray();
  const std::vector<engine::DesignGoal> goals = WorkedSearchGoals();
  const auto threads = static_cast<unsigned>(bench.range(0));
  std::size_t evaluated = 0;
  for (auto _ : bench) {
    const engine::DesignOutcome outcome =
        engine::SearchDesign(array, goals, 5, threads == 0 ? engine::AllCores() : threads,
                             [](std::size_t, std::size_t) {});
    evaluated = outcome.evaluated;
    benchmark::DoNotOptimize(outcome.best.data());
  }
  bench.counters["settings"] = static_cast<double>(evaluated);
}
BENCHMARK(BM_FindWorkedCase)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace lobemap::bench
