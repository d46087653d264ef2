/*
 * Holds the table of permitted values and turns a value outside its range into the words of an
 * error message. SiteRangeProblem finds the entry through SiteRangeOf, tests both ends and returns
 * either nothing or the message, leaving it to the caller to report it. The table is constant, so
 * it can be read from several threads.
 */
#include "engine/site_ranges.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace lobemap::engine {
namespace {

// Positions and spacings within 100 km; angles within a turn either way (a phase within ten);
// powers within 90 dB of one another.
constexpr std::array kRanges{
    SiteRange{"frequency", 0, 300000, true, "MHz"},
    SiteRange{"axis", -360, 360, false, "degrees"},
    SiteRange{"spacing", -100000, 100000, false, "metres"},
    SiteRange{"spacing_deg", -360000, 360000, false, "degrees"},
    SiteRange{"bearing", -360, 360, false, "degrees"},
    SiteRange{"mechanical_tilt", -90, 90, false, "degrees"},
    SiteRange{"phase", -3600, 3600, false, "degrees"},
    SiteRange{"power", 0, 1e9, true, ""},
    SiteRange{"power_db", -90, 90, false, "dB"},
    SiteRange{"position", -100000, 100000, false, "metres"},
    SiteRange{"transmitter_power_w", 0, 1e10, true, "W"},
    SiteRange{"transmitter_power_dbw", -100, 100, false, "dBW"},
    SiteRange{"loss_db", -100, 100, false, "dB"},
    SiteRange{"--elevation", -90, 90, false, "degrees"},
    SiteRange{"--bearing", -360, 360, false, "degrees"},
    SiteRange{"--step", 0.1, 90, false, "degrees"},
    SiteRange{"--grid-step", 0.1, 90, false, "degrees"},
};

// Six significant digits without trailing zeros: 300000 stays as it is, 1e9 becomes 1e+09. The
// longest result fits the 32 bytes with room to spare.
std::string Figure(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

}  // namespace

// The span and the references from SiteRangeOf point into the static table and stay valid for the
// whole run.
std::span<const SiteRange> SiteRanges() {
  return kRanges;
}

const SiteRange& SiteRangeOf(std::string_view key) {
  for (const SiteRange& r : kRanges) {
    if (r.key == key) return r;
  }
  throw std::logic_error("no range for the site value " + std::string(key));
}

std::optional<std::string> SiteRangeProblem(std::string_view key, double value) {
  const SiteRange& r = SiteRangeOf(key);
  const bool low_ok = r.above_low ? value > r.low : value >= r.low;
  if (low_ok && value <= r.high) return std::nullopt;  // never for NaN
  std::string unit;
  // The blank comes with the unit, so a plain number such as power reads "above 0 and at most
  // 1e+09" without a double blank.
  if (!r.unit.empty()) (unit = " ") += r.unit;
  const std::string range =
      r.above_low ? "above " + Figure(r.low) + unit + " and at most " + Figure(r.high) + unit
                  : "from " + Figure(r.low) + " to " + Figure(r.high) + unit;
  return std::string(std::isfinite(value) ? "must be " : "must be a number ") + range + " (not " +
         Figure(value) + ")";
}

}  // namespace lobemap::engine
