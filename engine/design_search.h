#pragma once
// The design search on the classic engine: the feed phase, and where ranges are given the
// spacing, the power split and antenna 2's azimuth, that best meet the goals.

#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/design_goals.h"
#include "engine/stop_request.h"
#include "model/antenna_pattern.h"
#include "model/diagram_arrays.h"
#include "model/phasor_sum.h"

namespace lobemap::engine {

// A searched value moves in ticks of its resolution, 10^-decimals: its text is the tick count
// written with that many decimals (trailing zeros dropped), and its single is the one the
// program reads from that text.
std::string TickText(long ticks, int decimals);
float TickValue(long ticks, int decimals);

// The array the search works on: antenna 1 as loaded and turned, antenna 2's pattern (turned
// to each azimuth tried), and the values that are held or searched.
struct DesignArray {
  AzimuthArray ant1_field{};
  Pattern ant2_pattern;
  float freq_mhz = 875;
  bool physical = false;
  SearchRange phase;
  SearchRange spacing;
  SearchRange split;  // 1 to 4
  SearchRange azimuth2;
};

// One setting, each value with the text that gives it when typed.
struct DesignSetting {
  float phase2_deg = 0;
  float spacing_deg = 0;
  int split = 1;
  float azimuth2 = 0;
  std::string phase_text;
  std::string spacing_text;
  std::string azimuth2_text;
  double score = 0;  // smaller is better
};

struct DesignResult {
  DesignSetting setting;
  CombinedField field;                  // the diagram of the setting
  std::vector<std::string> goal_lines;  // how far each goal is met
};

struct DesignOutcome {
  std::vector<DesignResult> best;  // ranked, best first
  std::size_t evaluated = 0;
  std::chrono::duration<double> took{};
};

// `progress(done, planned)` is called from the calling thread now and then; a `stop` requested
// ends the search with Stopped.
DesignOutcome SearchDesign(const DesignArray& array, const std::vector<DesignGoal>& goals,
                           std::size_t keep, unsigned threads,
                           const std::function<void(std::size_t, std::size_t)>& progress,
                           const StopRequest* stop = nullptr);

}  // namespace lobemap::engine
