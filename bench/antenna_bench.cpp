// Antenna files from and to the temporary working directory: F4's reading, F4 whole, and the
// result file F6 writes.

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "antenna/antenna_file.h"
#include "antenna/load_antennas.h"
#include "bench/bench_support.h"
#include "model/classic_run.h"
#include "plot/combined_field.h"

namespace lobemap::bench {
namespace {

// The file part of F4: both files read item by item into the state.
void BM_ReadAntennaFiles(benchmark::State& bench) {
  LoadedProgram program;
  const std::string first(kFile1);
  const std::string second(kFile2);
  RunEachIteration(bench, [&] {
    ReadAntennaFile(program.state, program.console, first, 1);
    ReadAntennaFile(program.state, program.console, second, 2);
  });
}
BENCHMARK(BM_ReadAntennaFiles);

// F4 whole: the dialog typed, both files checked and read, the antennas interpolated,
// rotated and tilted, and the panel refreshed.
void BM_LoadAntennas(benchmark::State& bench) {
  LoadedProgram program;
  program.display.set_round(KeysOf(kLoadAnswers));
  RunEachIteration(bench, [&] { LoadAntennas(program.state, program.console); });
}
BENCHMARK(BM_LoadAntennas);

// The result file of F6, after an F2 has filled result_field.
void BM_WriteAntennaFile(benchmark::State& bench) {
  LoadedProgram program;
  PlotCombinedField(program.state, program.console);
  RunEachIteration(bench, [&] {
    WriteAntennaFile(program.state, program.console, "RESULT.ANT", "Bench result, two antennas");
  });
}
BENCHMARK(BM_WriteAntennaFile);

// The same work with plain values, as lobemap-calc and Python do it: both patterns read from
// their bytes, loaded, oriented, combined and reported, and the result file's bytes.
void BM_ComputeClassic(benchmark::State& bench) {
  const auto bytes = [](std::string_view name) {
    std::ifstream in{std::string(name), std::ios::binary};
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const std::string first = bytes(kFile1);
  const std::string second = bytes(kFile2);
  // The answers of kLoadAnswers and the parameters of LoadedProgram.
  ArraySettings settings = StartSettings();
  settings.spacing_deg = 90;
  settings.phase2_deg = 45;
  for (auto _ : bench) {
    const ClassicRun run =
        ComputeClassic(ReadPattern(first, PatternParts::kHorizontalAndVertical), {45, 3},
                       ReadPattern(second, PatternParts::kHorizontal), 90, settings);
    benchmark::DoNotOptimize(SavedResultBytes(ResultToSave(run, "Bench result, two antennas")));
  }
}
BENCHMARK(BM_ComputeClassic);

}  // namespace
}  // namespace lobemap::bench
