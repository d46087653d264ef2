#pragma once
// lobemap-calc --find: the design search from the command line, its goals and ranges, and the
// ranked settings it prints.

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <vector>

#include "engine/design_search.h"
#include "model/antenna_pattern.h"
#include "model/classic_run.h"

namespace lobemap::tools {

// The command lines are written on the engine's names.
using namespace lobemap::engine;

struct FindOptions {
  bool on = false;
  std::vector<DesignGoal> goals;
  std::optional<SearchRange> phase;  // searched where given; phase 0:360 when none is
  std::optional<SearchRange> spacing;
  std::optional<SearchRange> split;
  std::optional<SearchRange> azimuth2;
  std::size_t top = 5;     // settings printed
  std::string array_site;  // --array SITE.toml: the array engine, over the site's free values
};

// Runs the search on the antennas and settings of `run` (antenna 2 turned from its pattern to
// each azimuth tried) and prints the ranked settings, each with its report and how far each
// goal is met, then the count of settings evaluated and the time taken. The phase is searched
// over the whole turn unless a range or, with `phase_given`, the run's phase holds it.
// Progress goes to `err` when the search runs longer than a second and `err_is_terminal`.
int RunFind(const FindOptions& find, const ClassicRun& run, const Pattern& ant2_pattern,
            bool phase_given, bool physical, unsigned threads, std::ostream& out, std::ostream& err,
            bool err_is_terminal);

// The same on the array engine for the site of find.array_site, over the values it leaves free,
// each result with lobemap-array's figures of the horizontal diagram on the horizon.
int RunFindArray(const FindOptions& find, unsigned threads, std::ostream& out, std::ostream& err,
                 bool err_is_terminal);

}  // namespace lobemap::tools
