// lobemap_search_allocations: how many heap allocations the design searches make for each
// setting they score, counted by this program's own operator new, and what a setting costs on
// one thread. Each search's fixed allocations (the grid's scores, the threads, the results
// printed) are shared over all its settings, so a figure well below one says that the
// settings themselves allocate nothing.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>

#include "bench/worked_search.h"
#include "engine/array_search.h"
#include "engine/array_site_file.h"
#include "engine/design_search.h"

namespace {

std::atomic<std::size_t> allocations{0};

void* Allocate(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  const auto a = static_cast<std::size_t>(align);
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
  return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return AllocateAligned(size, align);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}

namespace lobemap::bench {
namespace {

// The counters of a search: settings scored, allocations per setting, time per setting.
void Count(benchmark::State& bench, std::size_t settings, std::size_t allocated) {
  bench.counters["settings"] = static_cast<double>(settings);
  bench.counters["allocs_per_setting"] =
      static_cast<double>(allocated) / static_cast<double>(settings);
  bench.counters["per_setting"] = benchmark::Counter(
      static_cast<double>(settings),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The classic pair's search on one thread: the worked case, and the same with antenna 2's
// azimuth searched too (its pattern turned for every setting) and the power split.
void BM_ClassicSearch(benchmark::State& bench) {
  engine::DesignArray array = WorkedSearchArray();
  if (bench.range(0) == 1) {
    array.azimuth2 = {0, 359};
    array.split = {1, 4};
  }
  const std::vector<engine::DesignGoal> goals = WorkedSearchGoals();
  std::size_t settings = 0;
  std::size_t allocated = 0;
  for (auto _ : bench) {
    const std::size_t before = allocations.load();
    const engine::DesignOutcome outcome =
        engine::SearchDesign(array, goals, 5, 1, [](std::size_t, std::size_t) {});
    allocated = allocations.load() - before;
    settings = outcome.evaluated;
    benchmark::DoNotOptimize(outcome.best.data());
  }
  Count(bench, settings, allocated);
}
BENCHMARK(BM_ClassicSearch)
    ->ArgName("azimuth2_split")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// The array engine's search on one thread over problems of bench/search.sh: the line of four
// with a floor (the power integral of every setting), the mask on eight, the vertical stack and
// the circle of 16. Each runs on budgets of 6,400 and 9,600 evaluations, both of eight starts
// (a start takes 50 evaluations per free value or more, and these have 15 at most): besides the
// whole count over the settings of both, `allocs_per_extra_setting` is what the settings of the
// larger budget cost beyond those of the smaller, which leaves out what a start allocates once.
// NLopt's own C code allocates with malloc, which this count does not see.
struct ArrayProblem {
  const char* site;
  engine::ArrayGoals goals;
};

ArrayProblem Problem(long which) {
  const std::string dir = LOBEMAP_SEARCH_SITES "/";
  const auto goal = [](const char* option, const char* text) {
    return engine::ParseGoal(option, text);
  };
  ArrayProblem p{};
  switch (which) {
    case 0:
      p.site = "line4.toml";
      p.goals.horizontal = {goal("--max", "90"), goal("--floor", "90:0:5"),
                            goal("--null", "270:30")};
      break;
    case 1:
      p.site = "line8.toml";
      p.goals.mask = engine::ReadMask(dir + "line8_mask.csv");
      break;
    case 2:
      p.site = "stack8.toml";
      p.goals.beam_tilt_deg = 4;
      p.goals.upper_sidelobe_db = 20;
      break;
    default:
      p.site = "circle16.toml";
      p.goals.horizontal = {goal("--max", "45"), goal("--null", "225:40")};
      break;
  }
  return p;
}

void BM_ArraySearch(benchmark::State& bench) {
  const ArrayProblem problem = Problem(bench.range(0));
  const engine::SiteFile site =
      engine::ReadSiteFile(std::string(LOBEMAP_SEARCH_SITES "/") + problem.site, {});
  // The settings and allocations of a search on a budget.
  const auto search = [&](std::size_t budget) {
    engine::SearchLimits limits;
    limits.max_evaluations = budget;
    limits.keep = 1;
    const std::size_t before = allocations.load();
    const engine::ArrayDesignOutcome outcome =
        engine::SearchArrayDesign(site, problem.goals, limits, 1, [](const auto&) {});
    benchmark::DoNotOptimize(outcome.best.data());
    return std::pair{outcome.evaluated, allocations.load() - before};
  };
  std::pair<std::size_t, std::size_t> small;
  std::pair<std::size_t, std::size_t> large;
  for (auto _ : bench) {
    small = search(6400);
    large = search(9600);
  }
  bench.SetLabel(problem.site);
  Count(bench, small.first + large.first, small.second + large.second);
  bench.counters["allocs_per_extra_setting"] =
      (static_cast<double>(large.second) - static_cast<double>(small.second)) /
      static_cast<double>(large.first - small.first);
}
BENCHMARK(BM_ArraySearch)
    ->ArgName("problem")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
}  // namespace lobemap::bench
