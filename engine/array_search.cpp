#include "engine/array_search.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/coarse_to_fine.h"
#include "engine/design_search.h"
#include "engine/tool_error.h"

namespace lobemap::engine {
namespace {

// Phases and powers to a hundredth of a degree or dB, positions to the millimetre.
int Decimals(FreeValue::What what) {
  return what == FreeValue::What::kPhase || what == FreeValue::What::kPowerDb ? 2 : 3;
}

// Each evaluation is a whole horizontal diagram of the site, so the grid is smaller than the
// classic engine's.
constexpr SearchBudget kArrayBudget{3000, 8};

struct Evaluated {
  Diagram diagram;
  double score = 0;
};

bool IsPosition(FreeValue::What what) {
  return what == FreeValue::What::kEast || what == FreeValue::What::kNorth ||
         what == FreeValue::What::kUp;
}

std::string Metres(double value) {
  char text[32];
  return {text, std::to_chars(text, text + sizeof text, value).ptr};
}

// The found values as lobemap-array's --set takes them: a phase or power_db each, a position
// whole ("antenna.2.position=[0.083,0,0]"), its coordinates that are not free as the site
// has them.
std::vector<std::string> SettingTexts(const SiteFile& site, const Ticks& p) {
  std::vector<std::string> texts;
  std::vector<bool> placed(site.site.antennas.size(), false);
  for (std::size_t k = 0; k < site.free.size(); ++k) {
    const FreeValue& f = site.free[k];
    if (!IsPosition(f.what)) {
      texts.push_back(f.key + "=" + TickText(p[k], Decimals(f.what)));
      continue;
    }
    if (placed[f.antenna]) continue;
    placed[f.antenna] = true;
    std::string axes[3] = {Metres(site.site.antennas[f.antenna].position.east),
                           Metres(site.site.antennas[f.antenna].position.north),
                           Metres(site.site.antennas[f.antenna].position.up)};
    for (std::size_t j = 0; j < site.free.size(); ++j) {
      const FreeValue& g = site.free[j];
      if (g.antenna != f.antenna || !IsPosition(g.what)) continue;
      const std::size_t axis = g.what == FreeValue::What::kEast    ? 0
                               : g.what == FreeValue::What::kNorth ? 1
                                                                   : 2;
      axes[axis] = TickText(p[j], Decimals(g.what));
    }
    texts.push_back("antenna." + std::to_string(f.antenna + 1) + ".position=[" + axes[0] + "," +
                    axes[1] + "," + axes[2] + "]");
  }
  return texts;
}

}  // namespace

ArrayDesignOutcome SearchArrayDesign(const SiteFile& site, const std::vector<DesignGoal>& goals,
                                     double elevation_deg, std::size_t keep, unsigned threads,
                                     const std::function<void(std::size_t, std::size_t)>& progress,
                                     const StopRequest* stop) {
  const auto start = std::chrono::steady_clock::now();
  if (site.free.empty()) {
    throw ToolError(kExitBadInput,
                    "the site leaves nothing free: give an antenna a free table, e.g. "
                    "free.phase = [0, 360]");
  }
  std::vector<TickRange> axes;
  for (const FreeValue& f : site.free) {
    const double scale = std::pow(10.0, Decimals(f.what));
    axes.push_back({static_cast<long>(std::ceil(f.low * scale - 1e-6)),
                    static_cast<long>(std::floor(f.high * scale + 1e-6))});
  }
  const auto value = [&](std::size_t k, long ticks) {
    return static_cast<double>(ticks) / std::pow(10.0, Decimals(site.free[k].what));
  };
  const auto evaluate = [&](const Ticks& p, std::vector<std::string>* lines) {
    ArraySite s = site.site;
    for (std::size_t k = 0; k < site.free.size(); ++k) {
      SetFreeValue(s, site.free[k], value(k, p[k]), site.reference_power);
    }
    Evaluated e;
    e.diagram = HorizontalDiagram(Array(s), elevation_deg, 1.0);
    const std::vector<double>& levels = e.diagram.levels;
    BearingLevels diagram;
    diagram.level = [&](long bearing) {
      const double level = levels[static_cast<std::size_t>(bearing)];
      return std::isfinite(level) ? level : kNoLevel;
    };
    std::size_t peak = 0;
    for (std::size_t i = 1; i < levels.size(); ++i) {
      if (levels[i] > levels[peak]) peak = i;
    }
    diagram.peak = levels[peak];
    diagram.peak_bearing = e.diagram.angles[peak];
    e.score = JudgeGoals(goals, diagram, lines);
    return e;
  };
  std::atomic<std::size_t> evaluated{0};
  const auto found = SearchCoarseToFine(
      axes, kArrayBudget, threads,
      [&](const Ticks& p) {
        ++evaluated;
        try {
          return evaluate(p, nullptr).score;
        } catch (const ArraySiteError&) {
          return std::numeric_limits<double>::infinity();
        }
      },
      progress, stop);
  ArrayDesignOutcome outcome;
  for (const auto& [p, score] : found) {
    if (outcome.best.size() == keep) break;
    if (!std::isfinite(score)) continue;
    ArrayDesignResult r;
    r.settings = SettingTexts(site, p);
    const Evaluated e = evaluate(p, &r.goal_lines);
    r.figures = FiguresOf(e.diagram);
    r.score = score;
    outcome.best.push_back(std::move(r));
  }
  outcome.evaluated = evaluated.load();
  outcome.took = std::chrono::steady_clock::now() - start;
  return outcome;
}

}  // namespace lobemap::engine
