// The pattern reader on the largest block a file may declare, and the writer on a vendor panel.

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "model/msi_format.h"
#include "model/msi_writer.h"

namespace lobemap::bench {
namespace {

// 100,000 rows 0.0036 degrees apart: the reader's check for angles given twice once took 11 s
// on such a block (every row against every other).
void BM_ParseMsi100000Rows(benchmark::State& bench) {
  std::string text = "NAME big\nGAIN 10 dBi\nHORIZONTAL 100000\n";
  for (int i = 0; i < 100000; ++i) {
    text += std::to_string(i * 0.0036) + " " + std::to_string((i % 500) / 10.0) + "\n";
  }
  for (auto _ : bench) benchmark::DoNotOptimize(ParseMsi(text, "big.msi"));
}
BENCHMARK(BM_ParseMsi100000Rows)->Unit(benchmark::kMillisecond);

void BM_FormatMsiPanel(benchmark::State& bench) {
  const std::string path = std::string(LOBEMAP_FIXTURES) + "/msi/panel_t6.msi";
  std::ifstream in(path, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const MsiPattern panel = ParseMsi(text, path);
  for (auto _ : bench) benchmark::DoNotOptimize(FormatMsi(panel));
}
BENCHMARK(BM_FormatMsiPanel)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lobemap::bench
