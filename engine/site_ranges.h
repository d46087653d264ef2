#pragma once
// The range of every number a site of the array engine takes, in one table: the site file's
// reader and its --set overrides, lobemap-array's options and the Python module check their
// values against it, so that each refuses the same values with the same words. The ends are
// far beyond any real site; within them every figure the engine computes is finite.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lobemap::engine {

struct SiteRange {
  std::string_view key;  // as the site file names it ("bearing"), or the option ("--elevation")
  double low;
  double high;
  bool above_low;         // the low end itself is refused ("above 0")
  std::string_view unit;  // "MHz", "degrees", "metres", "dB", "" for a plain number
};

// Every entry of the table.
std::span<const SiteRange> SiteRanges();

// The entry for `key`; a key that the table does not hold is a programming error (it throws
// std::logic_error), so that a new value cannot go unchecked by mistake.
const SiteRange& SiteRangeOf(std::string_view key);

// What is wrong with `value` for `key`: nothing, or "must be from -360 to 360 degrees (not
// 1e+308)" ("must be above 0 MHz and at most 300000 MHz (not 0)"; "must be a number from -90
// to 90 degrees (not nan)" for NaN or an infinity).
std::optional<std::string> SiteRangeProblem(std::string_view key, double value);

}  // namespace lobemap::engine
