/*
 * Keeps the last array built and hands it out again when the next site compares equal value by
 * value; any other site gets a new array, which takes the kept one's place.
 */
#include "python/prepared_array.h"

#include <cstddef>
#include <mutex>

namespace lobemap::python {
namespace {

bool SameCut(const PatternCut& a, const PatternCut& b) {
  // Compares addresses, not figures: cuts built separately from equal figures count as different,
  // which costs a new build.
  return &a.samples() == &b.samples();
}

bool SameAntenna(const ArrayAntenna& x, const ArrayAntenna& y) {
  return x.bearing == y.bearing && x.mechanical_tilt == y.mechanical_tilt &&
         x.position.east == y.position.east && x.position.north == y.position.north &&
         x.position.up == y.position.up && x.power == y.power && x.phase == y.phase &&
         x.loss_db == y.loss_db && x.pattern.name == y.pattern.name &&
         x.pattern.gain == y.pattern.gain && x.pattern.unit == y.pattern.unit &&
         SameCut(x.pattern.horizontal, y.pattern.horizontal) &&
         SameCut(x.pattern.vertical, y.pattern.vertical);
}

}  // namespace

bool SameSite(const ArraySite& a, const ArraySite& b) {
  if (a.frequency_mhz != b.frequency_mhz || a.method != b.method || a.sum != b.sum ||
      a.unit != b.unit || a.normalise != b.normalise ||
      a.transmitter_power_w != b.transmitter_power_w || a.loss_db != b.loss_db ||
      a.antennas.size() != b.antennas.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.antennas.size(); ++i) {
    if (!SameAntenna(a.antennas[i], b.antennas[i])) return false;
  }
  return true;
}

std::shared_ptr<const Array> PreparedArray(const ArraySite& site) {
  static std::mutex guard;
  static std::shared_ptr<const Array> kept;
  {
    const std::lock_guard<std::mutex> lock(guard);
    if (kept && SameSite(kept->site(), site)) return kept;
  }
  // Built outside the lock: a site's sphere integral may take a while.
  auto built = std::make_shared<const Array>(site);
  // Two threads that both found no match each build an array. The later one to get here stays in
  // kept, and each caller still receives the one it built.
  const std::lock_guard<std::mutex> lock(guard);
  kept = built;
  return built;
}

}  // namespace lobemap::python
