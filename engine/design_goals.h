#pragma once
// The goals of the design search in the engineer's words, and how far a diagram meets them: a
// null as deep as possible toward a bearing or across a sector, the main lobe on a bearing, at
// least so many dB across a sector, a ratio between two bearings.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lobemap::engine {

struct DesignGoal {
  enum class Kind { kNull, kMax, kFloor, kRatio };
  Kind kind = Kind::kNull;
  double bearing = 0;  // the null's, the main lobe's, the floor's centre, the ratio's A
  double width = 0;    // the sector's full width in degrees (0: the bearing alone)
  double other = 0;    // the ratio's B
  double db = 0;       // the floor, or the ratio in dB
  std::string text;    // as given, for the report
  // Given as the classic program's azimuths (--null-az and the rest: counter-clockwise, the
  // pair's report's AZ), not as compass bearings (--null and the rest: clockwise from north).
  bool classic_azimuth = false;
};

// Throws ToolError (bad input): --null BEARING[:WIDTH], --max BEARING, --floor
// BEARING:WIDTH:DB, --ratio A:B:DB, and the same goals in the classic program's azimuths,
// --null-az AZ[:WIDTH], --max-az AZ, --floor-az AZ:WIDTH:DB, --ratio-az A:B:DB. The angles are
// kept as given; which sense a search reads them in is its own.
DesignGoal ParseGoal(const std::string& option, const std::string& text);

// A value searched between two ends, or held.
struct SearchRange {
  double low = 0;
  double high = 0;
  bool searched() const { return high > low; }
};

// Throws ToolError (bad input) for anything but LOW:HIGH with LOW below HIGH.
SearchRange ParseSearchRange(const std::string& option, const std::string& text);

// The level of a direction that has none (a field of 0).
inline constexpr double kNoLevel = -999;

// A diagram as the goals see it: the level in dB toward each whole degree of bearing (0 to
// 359, kNoLevel where there is none), and its peak and the peak's bearing.
struct BearingLevels {
  std::function<double(long bearing)> level;
  double peak = 0;
  double peak_bearing = 0;
};

// The score of a diagram, smaller better: the levels of the nulls, and a thousand times every
// dB short of a floor, a ratio or the main lobe's bearing; infinity for a diagram without a
// level anywhere. With `lines`, how far each goal is
// met, a line each.
double JudgeGoals(const std::vector<DesignGoal>& goals, const BearingLevels& diagram,
                  std::vector<std::string>* lines);

// The pieces the goals are written with, shared by the array's goals: a whole text as a finite
// number ("+" allowed), degrees ("45°", six digits), a level or a difference of levels to two
// decimals with its unit ("-Inf dB" at -999 and below), and the whole degrees of bearing of a
// sector (0 to 359), or the one nearest a bearing for a width of 0.
std::optional<double> GoalNumber(const std::string& text);
std::string GoalDegrees(double value);
std::string GoalDb(double value);
struct SectorEnds {
  long first = 0;  // whole degrees, before they are taken into 0 to 359
  long last = 0;
};
SectorEnds SectorEndsOf(double bearing, double width);
// A template, so that a visit called for every setting the search scores allocates nothing.
template <class Visit>
void ForSectorBearings(double bearing, double width, Visit&& visit) {
  const SectorEnds ends = SectorEndsOf(bearing, width);
  for (long b = ends.first; b <= ends.last; ++b) visit(((b % 360) + 360) % 360);
}

}  // namespace lobemap::engine
