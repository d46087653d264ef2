#pragma once
// What a transmitter puts out through the array towards a direction: ERP over the half-wave
// dipole for levels in dBd, EIRP over isotropic for levels in dBi, in dBW and kW.

#include <optional>

#include "model/array_site.h"

namespace lobemap {

// "ERP" for dBd, "EIRP" for dBi.
const char* RadiatedPowerName(GainUnit unit);

// 10 log10(transmitter watts) - the site's loss + the level; none without a transmitter power
// or where the level has no finite value.
std::optional<double> RadiatedPowerDbw(const ArraySite& site, double level_db);

// dBW as kW.
double DbwToKw(double dbw);

}  // namespace lobemap
