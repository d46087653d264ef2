// lobemap_bench: the program's actions and the raster primitives behind them, timed on the
// headless raster. The antenna files are read from and written to a fresh temporary
// directory, which is the current directory while the benchmarks run.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "bench/bench_support.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  std::string pattern = (std::filesystem::temp_directory_path() / "lobemap-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::cerr << "lobemap_bench: cannot make a temporary directory\n";
    return 1;
  }
  const std::filesystem::path dir = pattern;
  const std::filesystem::path start = std::filesystem::current_path();
  int status = 0;
  try {
    lobemap::bench::WriteAntennaFiles(dir);
    std::filesystem::current_path(dir);
    benchmark::RunSpecifiedBenchmarks();
  } catch (const std::exception& e) {
    std::cerr << "lobemap_bench: " << e.what() << "\n";
    status = 1;
  }
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::current_path(start, ignored);
  std::filesystem::remove_all(dir, ignored);
  return status;
}
