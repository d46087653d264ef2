#include "engine/coarse_to_fine.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

#include "model/parallel_blocks.h"

namespace lobemap::engine {
namespace {

constexpr std::size_t kGridBlock = 1024;  // grid points a thread takes at a time, at most
// Steps a refinement may take at the most.
constexpr std::size_t kMostSteps = 200;
// Up to this many axes a step tries every combination of moves; beyond, one axis at a time.
constexpr std::size_t kMostCombined = 3;

struct Grid {
  std::vector<std::vector<long>> values;  // the ticks of each axis on the grid
  std::size_t size() const {
    std::size_t n = 1;
    for (const auto& v : values) n *= v.size();
    return n;
  }
  // The ticks of point k into `p`, which holds a value for each axis.
  void Fill(std::size_t k, Ticks& p) const {
    for (std::size_t a = 0; a < values.size(); ++a) {
      p[a] = values[a][k % values[a].size()];
      k /= values[a].size();
    }
  }
  Ticks At(std::size_t k) const {
    Ticks p(values.size());
    Fill(k, p);
    return p;
  }
  // Ticks between neighbouring grid values of an axis (1 for an axis held).
  long Step(std::size_t a) const {
    const std::vector<long>& v = values[a];
    return v.size() > 1 ? std::max(1L, (v.back() - v.front()) / static_cast<long>(v.size() - 1))
                        : 1;
  }
};

// An axis with few ticks is taken whole; the others share what is left of the budget evenly.
Grid MakeGrid(const std::vector<TickRange>& axes, std::size_t budget) {
  Grid grid;
  grid.values.resize(axes.size());
  std::vector<std::size_t> open;
  for (std::size_t a = 0; a < axes.size(); ++a) {
    if (axes[a].high > axes[a].low) {
      open.push_back(a);
    } else {
      grid.values[a] = {axes[a].low};
    }
  }
  double left = static_cast<double>(std::max<std::size_t>(budget, 1));
  for (bool taken = true; taken && !open.empty();) {
    taken = false;
    const double share = std::pow(left, 1.0 / static_cast<double>(open.size()));
    for (std::size_t k = 0; k < open.size(); ++k) {
      const TickRange& r = axes[open[k]];
      if (static_cast<double>(r.high - r.low + 1) <= share) {
        for (long t = r.low; t <= r.high; ++t) grid.values[open[k]].push_back(t);
        left /= static_cast<double>(r.high - r.low + 1);
        open.erase(open.begin() + static_cast<long>(k));
        taken = true;
        break;
      }
    }
  }
  const long count =
      open.empty()
          ? 1
          : std::max(2L, static_cast<long>(std::pow(left, 1.0 / static_cast<double>(open.size()))));
  for (std::size_t a : open) {
    const TickRange& r = axes[a];
    const long span = r.high - r.low;
    for (long k = 0; k < count; ++k) grid.values[a].push_back(r.low + span * k / (count - 1));
  }
  return grid;
}

// The moves of one step: every combination of -1, 0, +1 steps on up to three axes, one axis
// at a time beyond.
std::vector<std::vector<int>> Moves(std::size_t searched) {
  std::vector<std::vector<int>> moves;
  if (searched <= kMostCombined) {
    std::size_t combos = 1;
    for (std::size_t k = 0; k < searched; ++k) combos *= 3;
    for (std::size_t c = 0; c < combos; ++c) {
      std::vector<int> m(searched);
      std::size_t code = c;
      for (std::size_t k = 0; k < searched; ++k, code /= 3) m[k] = static_cast<int>(code % 3) - 1;
      if (std::any_of(m.begin(), m.end(), [](int d) { return d != 0; })) moves.push_back(m);
    }
  } else {
    for (std::size_t k = 0; k < searched; ++k) {
      for (int d : {-1, 1}) {
        std::vector<int> m(searched, 0);
        m[k] = d;
        moves.push_back(m);
      }
    }
  }
  return moves;
}

std::pair<Ticks, double> Refine(const std::vector<TickRange>& axes, const Grid& grid, Ticks at,
                                double score, const std::function<double(const Ticks&)>& score_of) {
  std::vector<std::size_t> searched;
  std::vector<long> step(axes.size(), 1);
  for (std::size_t a = 0; a < axes.size(); ++a) {
    if (axes[a].high > axes[a].low) searched.push_back(a);
    step[a] = grid.Step(a);
  }
  const std::vector<std::vector<int>> moves = Moves(searched.size());
  // The points of a step are written into one buffer, so that a step allocates nothing.
  Ticks best = at;
  Ticks p = at;
  for (std::size_t taken = 0; taken < kMostSteps; ++taken) {
    best = at;
    double best_score = score;
    for (const std::vector<int>& m : moves) {
      p = at;
      for (std::size_t k = 0; k < searched.size(); ++k) {
        const std::size_t a = searched[k];
        p[a] = std::clamp(at[a] + m[k] * step[a], axes[a].low, axes[a].high);
      }
      if (p == at) continue;
      const double s = score_of(p);
      if (s < best_score) {
        best_score = s;
        best = p;
      }
    }
    if (best != at) {
      at = best;
      score = best_score;
      continue;
    }
    bool finer = false;
    for (std::size_t a : searched) {
      if (step[a] > 1) {
        step[a] = (step[a] + 1) / 2;
        finer = true;
      }
    }
    if (!finer) break;
  }
  return {at, score};
}

// The points to refine and their scores: the best grid points, at most `most`, each a twentieth
// of a range (and two grid steps) or more from those taken before it on some axis, so that the
// points refined lie in different valleys. Points without a finite score are never taken.
std::vector<std::pair<Ticks, double>> Seeds(const std::vector<TickRange>& axes, const Grid& grid,
                                            const std::vector<double>& scores, std::size_t most) {
  std::vector<long> apart(axes.size());
  for (std::size_t a = 0; a < axes.size(); ++a) {
    apart[a] = std::max(2 * grid.Step(a), (axes[a].high - axes[a].low) / 20);
  }
  const auto near = [&](const Ticks& p, const Ticks& q) {
    for (std::size_t a = 0; a < axes.size(); ++a) {
      if (std::labs(p[a] - q[a]) > apart[a]) return false;
    }
    return true;
  };
  std::vector<std::size_t> order(scores.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return scores[a] < scores[b]; });
  std::vector<std::pair<Ticks, double>> seeds;
  Ticks p(axes.size());
  for (std::size_t k : order) {
    if (seeds.size() == most || !std::isfinite(scores[k])) break;
    grid.Fill(k, p);
    if (std::none_of(seeds.begin(), seeds.end(), [&](const auto& s) { return near(p, s.first); })) {
      seeds.emplace_back(p, scores[k]);
    }
  }
  return seeds;
}

// The refined points best first, each place once (refinements from different seeds can end
// in the same place): of equal places the first, which scored best.
std::vector<std::pair<Ticks, double>> Distinct(std::vector<std::pair<Ticks, double>> refined) {
  std::stable_sort(refined.begin(), refined.end(),
                   [](const auto& a, const auto& b) { return a.second < b.second; });
  std::vector<std::pair<Ticks, double>> distinct;
  for (auto& found : refined) {
    const bool again = std::any_of(distinct.begin(), distinct.end(),
                                   [&](const auto& d) { return d.first == found.first; });
    if (!again) distinct.push_back(std::move(found));
  }
  return distinct;
}

}  // namespace

std::vector<std::pair<Ticks, double>> SearchCoarseToFine(
    const std::vector<TickRange>& axes, const SearchBudget& budget, unsigned threads,
    const std::function<double(const Ticks&)>& score,
    const std::function<void(std::size_t scored, std::size_t planned)>& progress,
    const StopRequest* stop) {
  std::atomic<std::size_t> scored{0};
  const auto counted = [&](const Ticks& p) {
    if (stop) stop->Check();
    ++scored;
    return score(p);
  };
  const Grid grid = MakeGrid(axes, budget.grid_points);
  const std::size_t points = grid.size();
  // The planned work: the grid, then about a hundred steps for each point refined.
  const std::size_t planned = points + budget.refined * 100;
  const auto report = [&](const std::string&) { progress(scored.load(), planned); };

  // Each score goes to its own place, so the grid is handed out in large blocks in any order;
  // progress is shown from the calling thread, which takes blocks too.
  std::vector<double> scores(points);
  const std::thread::id caller = std::this_thread::get_id();
  const std::size_t block = std::clamp<std::size_t>(
      points / (8 * static_cast<std::size_t>(std::max(threads, 1u))), 1, kGridBlock);
  ForBlocks(points, block, threads, [&](std::size_t first, std::size_t last) {
    Ticks p(axes.size());  // each point of the block in turn
    for (std::size_t k = first; k < last; ++k) {
      grid.Fill(k, p);
      scores[k] = counted(p);
    }
    if (std::this_thread::get_id() == caller) report("");
  });
  report("");

  const std::vector<std::pair<Ticks, double>> seeds = Seeds(axes, grid, scores, budget.refined);
  std::vector<std::pair<Ticks, double>> refined(seeds.size());
  ForBlocks(seeds.size(), 1, threads, [&](std::size_t k, std::size_t) {
    refined[k] = Refine(axes, grid, seeds[k].first, seeds[k].second, counted);
    if (std::this_thread::get_id() == caller) report("");
  });
  report("");
  return Distinct(std::move(refined));
}

}  // namespace lobemap::engine
