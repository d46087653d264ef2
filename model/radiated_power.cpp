/*
 * Sums power, loss and level in decibels, a form DbwToKw turns into kW.
 */
#include "model/radiated_power.h"

#include <cmath>

namespace lobemap {

const char* RadiatedPowerName(GainUnit unit) {
  return unit == GainUnit::kDbi ? "EIRP" : "ERP";
}

std::optional<double> RadiatedPowerDbw(const ArraySite& site, double level_db) {
  if (!site.transmitter_power_w || !std::isfinite(level_db)) return std::nullopt;
  // 100 W is 20 dBW; 2 dB of loss and a level of 10 give 28.
  return 10 * std::log10(*site.transmitter_power_w) - site.loss_db + level_db;
}

double DbwToKw(double dbw) {
  return std::pow(10.0, dbw / 10) / 1000;
}

}  // namespace lobemap
