#pragma once
// The design search: the feed phase, and where ranges are given the spacing, the power split
// and antenna 2's azimuth, that best meet goals put in the engineer's words: a null as deep as
// possible toward a bearing or across a sector, the main lobe on a bearing, at least so many
// dB across a sector, a ratio between two bearings. Coarse to fine: a grid over the ranges,
// then the best points of the grid refined step by step down to the resolution of each value.

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/antenna_pattern.h"
#include "model/diagram_arrays.h"
#include "model/phasor_sum.h"

namespace lobemap::tools {

// Bearings are the azimuths the report gives: 360 - index.
struct DesignGoal {
  enum class Kind { kNull, kMax, kFloor, kRatio };
  Kind kind = Kind::kNull;
  float bearing = 0;  // the null's, the main lobe's, the floor's centre, the ratio's A
  float width = 0;    // the sector's full width in degrees (0: the bearing alone)
  float other = 0;    // the ratio's B
  float db = 0;       // the floor, or the ratio in dB
  std::string text;   // as given, for the report
};

// Throws ToolError (bad input): --null BEARING[:WIDTH], --max BEARING, --floor
// BEARING:WIDTH:DB, --ratio A:B:DB.
DesignGoal ParseGoal(const std::string& option, const std::string& text);

// A value searched between two ends, or held.
struct SearchRange {
  double low = 0;
  double high = 0;
  bool searched() const { return high > low; }
};

// Throws ToolError (bad input) for anything but LOW:HIGH with LOW below HIGH.
SearchRange ParseSearchRange(const std::string& option, const std::string& text);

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

// One setting and what it gives.
struct DesignSetting {
  float phase2_deg = 0;
  float spacing_deg = 0;
  int split = 1;
  float azimuth2 = 0;
  std::string phase_text;  // each value as typed to get it again
  std::string spacing_text;
  std::string azimuth2_text;
  double score = 0;  // smaller is better
};

struct DesignResult {
  std::array<long, 4> point{};  // where the search found it
  DesignSetting setting;
  CombinedField field;                  // the diagram of the setting
  std::vector<std::string> goal_lines;  // how far each goal is met
};

struct DesignOutcome {
  std::vector<DesignResult> best;  // ranked, best first
  std::size_t evaluated = 0;
  std::chrono::duration<double> took{};
};

// `progress(done, planned)` is called from the calling thread now and then.
DesignOutcome SearchDesign(const DesignArray& array, const std::vector<DesignGoal>& goals,
                           std::size_t keep, unsigned threads,
                           const std::function<void(std::size_t, std::size_t)>& progress);

}  // namespace lobemap::tools
