// The array engine: a horizontal diagram at every degree for four antennas at their patterns'
// own resolution, beside the classic F2 cases.

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "model/array_diagram.h"
#include "model/array_site.h"
#include "model/msi_format.h"

namespace lobemap::bench {
namespace {

// Four panels (the downtilted 65-degree panel of the tests, 24 horizontal and 33 vertical
// rows) on the four sides of a mast, unequally fed with different phases.
ArraySite FourPanels(CombineMethod method) {
  const std::string path = std::string(LOBEMAP_FIXTURES) + "/msi/panel_t6.msi";
  std::ifstream in(path, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const AntennaPattern panel = PatternFromMsi(ParseMsi(text, path));
  ArraySite site;
  site.frequency_mhz = 900;
  site.method = method;
  for (int i = 0; i < 4; ++i) {
    ArrayAntenna a;
    a.pattern = panel;
    a.bearing = 90.0 * i;
    a.mechanical_tilt = 2;
    a.position = {0.3 * (i == 1) - 0.3 * (i == 3), 0.3 * (i == 0) - 0.3 * (i == 2), 0};
    a.power = 1 + i;
    a.phase = 30.0 * i;
    site.antennas.push_back(a);
  }
  return site;
}

void BM_ArrayHorizontalFourAntennas(benchmark::State& bench) {
  const Array array(FourPanels(static_cast<CombineMethod>(bench.range(0))));
  for (auto _ : bench) {
    Diagram d = HorizontalDiagram(array, 0, 1);
    benchmark::DoNotOptimize(d.levels.data());
  }
}
BENCHMARK(BM_ArrayHorizontalFourAntennas)
    ->Arg(static_cast<int>(CombineMethod::kWeighted))
    ->Arg(static_cast<int>(CombineMethod::kSum))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lobemap::bench
