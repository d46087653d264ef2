#pragma once
// The design search on the full-resolution array engine: the values a site leaves free (any
// antenna's phase, power share or position) that best meet the goals, on the horizontal
// diagram at an elevation, bearings as lobemap-array gives them (clockwise from north).

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/array_site_file.h"
#include "engine/design_goals.h"
#include "engine/stop_request.h"
#include "model/array_diagram.h"

namespace lobemap::engine {

struct ArrayDesignResult {
  std::vector<std::string> settings;  // "antenna.2.phase=93.25", as --set takes them
  DiagramFigures figures;             // of the horizontal diagram
  std::vector<std::string> goal_lines;
  double score = 0;
};

struct ArrayDesignOutcome {
  std::vector<ArrayDesignResult> best;  // ranked, best first
  std::size_t evaluated = 0;
  std::chrono::duration<double> took{};
};

// Throws ToolError (bad input) for a site with no free value; ArraySiteError from the engine;
// Stopped once a `stop` given is requested.
ArrayDesignOutcome SearchArrayDesign(const SiteFile& site, const std::vector<DesignGoal>& goals,
                                     double elevation_deg, std::size_t keep, unsigned threads,
                                     const std::function<void(std::size_t, std::size_t)>& progress,
                                     const StopRequest* stop = nullptr);

}  // namespace lobemap::engine
