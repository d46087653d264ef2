// The raster primitives the actions are drawn with, each at the size the polar frame uses.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "bench/bench_support.h"
#include "console/screen_layout.h"

namespace lobemap::bench {
namespace {

// A radial line of the frame: 226 pixels from the centre of the polar diagram, at the angle given
// in degrees (0 runs along a row, 45 is the diagonal, 80 is nearly along a column).
void BM_RadialLine(benchmark::State& bench) {
  RepeatingKeysDisplay display;
  Console console(display);
  console.SetGraphicsMode();
  const double a = static_cast<double>(bench.range(0)) * 3.14159265358979323846 / 180.0;
  const auto x = static_cast<float>(static_cast<double>(kPolarCentreX) + 226.0 * std::cos(a));
  const auto y = static_cast<float>(static_cast<double>(kPolarCentreY) + 226.0 * std::sin(a));
  for (auto _ : bench) {
    console.DrawLine(kPolarCentreX, kPolarCentreY, x, y, kGreen);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RadialLine)->Arg(0)->Arg(45)->Arg(80);

// The outer ring of the frame: radius 226 about the centre.
void BM_Circle226(benchmark::State& bench) {
  RepeatingKeysDisplay display;
  Console console(display);
  console.SetGraphicsMode();
  for (auto _ : bench) {
    console.DrawCircle(kPolarCentreX, kPolarCentreY, 226, kGreen);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Circle226);

// One full text row: 80 characters of the 8 x 16 font, like the legend row.
void BM_TextRow80(benchmark::State& bench) {
  RepeatingKeysDisplay display;
  Console console(display);
  console.SetGraphicsMode();
  std::string row;
  while (row.size() < 80) row += "F1-Data F2-Plot ";
  row.resize(80);
  for (auto _ : bench) {
    console.MoveCursor(29, 1);
    console.PrintText(row);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TextRow80);

}  // namespace
}  // namespace lobemap::bench
