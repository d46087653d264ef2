#include "model/array_site.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

namespace lobemap {
namespace {

constexpr double kRadians = std::numbers::pi / 180.0;
constexpr double kLn10 = std::numbers::ln10;

void RequireFinite(double value, const std::string& what) {
  if (!std::isfinite(value)) throw ArraySiteError(what + " is not a finite number");
}

}  // namespace

double DegreesToMetres(double degrees, double frequency_mhz) {
  return degrees / 360.0 * kSpeedOfLight / frequency_mhz;
}

double MetresToDegrees(double metres, double frequency_mhz) {
  return metres * 360.0 * frequency_mhz / kSpeedOfLight;
}

Array::Array(const ArraySite& site) : site_(site) {
  const std::size_t n = site_.antennas.size();
  if (n == 0) throw ArraySiteError("the site has no antenna");
  if (n > kMaxArrayAntennas) {
    throw ArraySiteError("the site has " + std::to_string(n) + " antennas, at most " +
                         std::to_string(kMaxArrayAntennas) + " are possible");
  }
  RequireFinite(site_.frequency_mhz, "the frequency");
  if (site_.frequency_mhz <= 0) throw ArraySiteError("the frequency must be above 0 MHz");
  double total = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const ArrayAntenna& a = site_.antennas[i];
    const std::string name = "antenna " + std::to_string(i + 1);
    RequireFinite(a.power, name + ": the power");
    if (a.power <= 0) throw ArraySiteError(name + ": the power share must be above 0");
    for (double v : {a.bearing, a.mechanical_tilt, a.position.east, a.position.north, a.position.up,
                     a.phase, a.pattern.gain}) {
      RequireFinite(v, name + ": a value");
    }
    total += a.power;
  }
  const double wave_phase = 2 * std::numbers::pi * site_.frequency_mhz / kSpeedOfLight;
  for (const ArrayAntenna& a : site_.antennas) {
    const double share = a.power / total;
    shares_.push_back(share);
    const double weight =
        site_.sum == SumConvention::kPhysical ? std::sqrt(share) : share * static_cast<double>(n);
    elements_.push_back({FrameOf(a.bearing, a.mechanical_tilt), GainIn(a.pattern, site_.unit),
                         weight, wave_phase, a.phase * kRadians});
  }
}

double Array::GainRatio(double bearing_deg, double elevation_deg) const {
  const Vector3 d = DirectionVector(bearing_deg, elevation_deg);
  std::complex<double> sum = 0;
  double scale = 0;  // the sum's magnitude if every term were in phase
  for (std::size_t i = 0; i < elements_.size(); ++i) {
    const Element& e = elements_[i];
    const ArrayAntenna& a = site_.antennas[i];
    const Vector3& p = a.position;
    const double gain_db =
        e.gain_db - LocalAttenuation(a.pattern, ToLocal(e.frame, d), site_.method);
    // sqrt(10^(dB / 10)) for a field amplitude, 10^(dB / 10) for the classic sum.
    const double per_db = site_.sum == SumConvention::kPhysical ? kLn10 / 20 : kLn10 / 10;
    const double amplitude = e.weight * std::exp(gain_db * per_db);
    // The path is shorter by p.d for an antenna placed towards the direction: its wave arrives
    // earlier, a phase lead; a lagging feed arrives later.
    const double path = p.east * d.east + p.north * d.north + p.up * d.up;
    sum += std::polar(amplitude, e.wave_phase * path - e.feed);
    scale += amplitude;
  }
  // What is left of a cancellation by rounding, 150 dB and more below the terms, is a null.
  if (std::abs(sum) < 3e-8 * scale) return 0;
  return site_.sum == SumConvention::kPhysical ? std::norm(sum) : std::abs(sum);
}

double Array::GainDb(double bearing_deg, double elevation_deg) const {
  const double ratio = GainRatio(bearing_deg, elevation_deg);
  if (ratio <= 0) return -std::numeric_limits<double>::infinity();
  return 10 * std::log10(ratio);
}

}  // namespace lobemap
