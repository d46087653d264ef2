#pragma once
// The goals of the array search and how far a site's diagrams meet them: the horizontal goals
// of the design search (nulls, the main lobe, floors, ratios) on the diagram at an elevation, a
// mask of levels relative to the maximum read from a CSV file, and on the vertical diagram
// through the horizontal maximum a beam tilt, the upper side lobes and the fill of the first
// null below the beam. Every goal that bounds levels over many bearings is measured by its
// worst bearing, so that no bearing hides behind the others.

#include <optional>
#include <string>
#include <vector>

#include "engine/design_goals.h"
#include "model/array_diagram.h"

namespace lobemap::engine {

// One row of a mask: the bounds at a bearing relative to the diagram's maximum, in dB; a
// bound left out is no bound.
struct MaskRow {
  double bearing = 0;
  std::optional<double> min_rel;
  std::optional<double> max_rel;
};

struct BearingMask {
  std::string file;
  std::vector<MaskRow> rows;  // bearings strictly ascending within 0 to 360
  // The bounds at a bearing: the straight line between the rows on either side where both
  // give the bound, none where either leaves it out or outside the first and last rows.
  std::optional<double> MinAt(double bearing) const;
  std::optional<double> MaxAt(double bearing) const;
};

// Reads "bearing_deg,min_rel_db,max_rel_db" rows. Throws ToolError: failure for a file that
// cannot be read, bad input naming FILE:LINE for a malformed row, bearings that do not ascend
// (a mask is a function of bearing), or a row whose minimum lies above its maximum.
BearingMask ReadMask(const std::string& path);

struct ArrayGoals {
  std::vector<DesignGoal> horizontal;  // --null, --max, --floor, --ratio
  std::optional<BearingMask> mask;
  std::optional<double> beam_tilt_deg;      // the vertical maximum this far below the horizon
  std::optional<double> upper_sidelobe_db;  // above the beam's upper first null, this far down
  std::optional<double> null_fill_pct;      // the first null below the beam, % of the max field
  double elevation_deg = 0;                 // of the horizontal diagram
  bool any() const;
  bool vertical() const { return beam_tilt_deg || upper_sidelobe_db || null_fill_pct; }
};

// Throws ToolError (bad input) for goals that contradict on their face: a null and a floor or
// the main lobe on one bearing, a beam tilt outside -90 to 90, a side-lobe level or a fill
// that is not above 0 (a fill of 100 % or more is no null).
void CheckGoals(const ArrayGoals& goals);

// How one goal stands. A goal with a bound has a miss in dB, 0 or less when met (its worst
// bearing's shortfall, or minus its margin); a null has none and is as deep as it goes.
struct GoalState {
  std::string goal;   // as given, e.g. "null 205:40"
  bool bound = true;  // false for a null
  double value = 0;   // the miss in dB, or for a null its level below the maximum (dB, < 0)
  // The same at each bearing or angle the goal bounds, `value` their maximum: the search's
  // constraints, one a bearing, so that none hides behind the others. Their number is the
  // same for every setting.
  std::vector<double> residuals;
  std::string detail;  // e.g. "weakest 3.20 dBi, 1.80 dB short"
  bool met() const { return !bound || value <= 0; }
};

// A site judged: its horizontal diagram, each goal's state and the merit the search lowers.
struct ArrayJudgement {
  Diagram horizontal;
  std::vector<GoalState> goals;
  // With nulls: the highest null level below the maximum plus 1000 times the worst miss of
  // the bounded goals; without: the worst miss (negative, the least margin, when all are met).
  double merit = 0;
};

// Throws ArraySiteError as the diagrams do. With `details`, each goal's detail is written.
ArrayJudgement JudgeArray(const Array& array, const ArrayGoals& goals, bool details);

// What judging works in besides the judgement: the horizontal diagram's buffers and the
// vertical cut of the vertical goals.
struct JudgeBuffers {
  DiagramBuffers diagram;
  std::vector<double> depression;
  std::vector<double> level;
};
// JudgeArray into `into`, a judgement of the same goals kept from the last setting (or new),
// in `buffers`: for the search, which judges setting after setting on each thread and so,
// without details, allocates nothing once the judgement and buffers have grown. After a throw
// `into` is not a judgement until judged into again.
void JudgeArrayInto(const Array& array, const ArrayGoals& goals, bool details,
                    JudgeBuffers& buffers, ArrayJudgement& into);

}  // namespace lobemap::engine
