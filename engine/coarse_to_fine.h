#pragma once
// A search coarse to fine over a few values, each moving in whole ticks between two ends: a
// grid over all of them, then the best points of the grid, taken from different parts of the
// ranges, each refined step by step (the best neighbour, the steps halved when none is better)
// down to one tick. What is found does not depend on the thread count.

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "engine/stop_request.h"

namespace lobemap::engine {

// An axis is searched from `low` to `high` ticks; one with high == low is held.
struct TickRange {
  long low = 0;
  long high = 0;
};

using Ticks = std::vector<long>;

struct SearchBudget {
  std::size_t grid_points = 60000;  // about this many points in the grid
  std::size_t refined = 16;         // grid points refined
};

// `score` (smaller better, infinity for a point that cannot be computed) is called from
// `threads` threads at once; `progress(scored)` now and then from the calling thread. Returns
// the distinct points refined with their scores, best first. A `stop` given is looked at before
// every point scored: once requested, the search ends with Stopped.
std::vector<std::pair<Ticks, double>> SearchCoarseToFine(
    const std::vector<TickRange>& axes, const SearchBudget& budget, unsigned threads,
    const std::function<double(const Ticks&)>& score,
    const std::function<void(std::size_t scored, std::size_t planned)>& progress,
    const StopRequest* stop = nullptr);

}  // namespace lobemap::engine
