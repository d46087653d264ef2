#include "model/array_site.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <string>

#include "model/array_power.h"
#include "model/vector_math.h"

namespace lobemap {
namespace {

constexpr double kRadians = std::numbers::pi / 180.0;
constexpr double kLn10 = std::numbers::ln10;

// Directions evaluated together: each antenna's turn through the batch's arrays stays within the
// first-level cache (some 20 arrays of this many doubles).
constexpr std::size_t kBatch = 128;

// What is left of a cancellation by rounding, below this share of the terms' sum, is a null.
constexpr double kNullShare = 3e-8;
static_assert(kBatch % kVectorLanes == 0);

// sqrt(10^(dB / 10)) for a field amplitude, 10^(dB / 10) for the classic sum.
double PerDb(SumConvention sum) {
  return sum == SumConvention::kPhysical ? kLn10 / 20 : kLn10 / 10;
}

// How far a term of the vector unit can be from the single-direction one, relative to it. Its
// functions are within a unit or two in the last place (2^-52) of the library's: the angles of
// the direction in the antenna's frame within 1e-13 degrees, which moves each cut's look-up by
// its steepest slope; the cosines that mix the cuts within 1e-15 of the cuts' largest figure;
// the exponential and the phasor's sine and cosine within 1e-15. Each bound is taken 100 times.
double TermError(const AntennaPattern& p, double per_db) {
  const double slopes = p.horizontal.steepest() + 2 * p.vertical.steepest();
  const double sizes = p.horizontal.largest() + 2 * p.vertical.largest();
  const double attenuation = 100 * (1e-13 * slopes + 1e-15 * sizes);
  return attenuation * per_db + 100 * 3e-15;
}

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

Array::Array(const ArraySite& site, PowerIntegral integral) : site_(site) {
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
                     a.phase, a.pattern.gain, a.loss_db}) {
      RequireFinite(v, name + ": a value");
    }
    total += a.power;
  }
  if (site_.transmitter_power_w) {
    RequireFinite(*site_.transmitter_power_w, "the transmitter power");
    if (*site_.transmitter_power_w <= 0) {
      throw ArraySiteError("the transmitter power must be above 0 W");
    }
  }
  RequireFinite(site_.loss_db, "the site's loss");
  const double wave_phase = 2 * std::numbers::pi * site_.frequency_mhz / kSpeedOfLight;
  const double per_db = PerDb(site_.sum);
  for (const ArrayAntenna& a : site_.antennas) {
    const double share = a.power / total;
    shares_.push_back(share);
    const double weight =
        site_.sum == SumConvention::kPhysical ? std::sqrt(share) : share * static_cast<double>(n);
    elements_.push_back({FrameOf(a.bearing, a.mechanical_tilt),
                         GainIn(a.pattern, site_.unit) - a.loss_db, weight, wave_phase,
                         a.phase * kRadians, TermError(a.pattern, per_db)});
  }
  if (integral == PowerIntegral::kIntegrated) power_ = BalanceOf(*this);
}

// Each step is the one of the formulas written direction by direction (DirectionVector, ToLocal,
// LocalAttenuation, then the phasor sum), in the same order of operations, so that only the
// vector functions' last bits can differ from them; the antennas are added in their order.
void Array::BatchRatios(const double* bearings, const double* elevations, std::size_t count,
                        double* out, double* error) const {
  // Whole vectors are evaluated: the places past `count` hold the direction (0, 0).
  const std::size_t padded = (count + kVectorLanes - 1) / kVectorLanes * kVectorLanes;
  alignas(64) double de[kBatch], dn[kBatch], du[kBatch];
  alignas(64) double x[kBatch], y[kBatch], z[kBatch];
  alignas(64) double azimuth[kBatch], depression[kBatch], attenuation[kBatch];
  alignas(64) double arg1[kBatch], arg2[kBatch], cos1[kBatch], cos2[kBatch];
  alignas(64) double amplitude[kBatch], sine[kBatch], cosine[kBatch];
  alignas(64) double sum_re[kBatch], sum_im[kBatch], scale[kBatch], off[kBatch];
  for (std::size_t j = 0; j < padded; ++j) {
    const Vector3 d = j < count ? DirectionVector(bearings[j], elevations[j]) : Vector3{0, 1, 0};
    de[j] = d.east;
    dn[j] = d.north;
    du[j] = d.up;
    sum_re[j] = 0;
    sum_im[j] = 0;
    scale[j] = 0;
    off[j] = 0;
  }
  const VectorMath& vm = Vectorised();
  const bool physical = site_.sum == SumConvention::kPhysical;
  const double per_db = PerDb(site_.sum);
  for (std::size_t i = 0; i < elements_.size(); ++i) {
    const Element& e = elements_[i];
    const AntennaPattern& pattern = site_.antennas[i].pattern;
    const AntennaFrame& f = e.frame;
    for (std::size_t j = 0; j < padded; ++j) {
      x[j] = de[j] * f.forward.east + dn[j] * f.forward.north + du[j] * f.forward.up;
      y[j] = de[j] * f.right.east + dn[j] * f.right.north + du[j] * f.right.up;
      z[j] = std::clamp(de[j] * f.up.east + dn[j] * f.up.north + du[j] * f.up.up, -1.0, 1.0);
    }
    vm.atan2(y, x, azimuth, padded);
    vm.asin(z, depression, padded);
    for (std::size_t j = 0; j < padded; ++j) {
      azimuth[j] = azimuth[j] / kRadians;
      if (azimuth[j] < 0) azimuth[j] += 360;
      depression[j] = -depression[j] / kRadians;
    }
    const PatternCut& h = pattern.horizontal;
    const PatternCut& v = pattern.vertical;
    if (v.empty()) {
      for (std::size_t j = 0; j < padded; ++j) attenuation[j] = h.At(azimuth[j]);
    } else if (site_.method == CombineMethod::kSum) {
      const double ahead = h.ahead();
      for (std::size_t j = 0; j < padded; ++j) {
        attenuation[j] = v.At(depression[j]) + h.At(azimuth[j]) - ahead;
      }
    } else {
      for (std::size_t j = 0; j < padded; ++j) {
        arg1[j] = azimuth[j] * kRadians;
        arg2[j] = depression[j] * kRadians;
      }
      vm.cos(arg1, cos1, padded);
      vm.cos(arg2, cos2, padded);
      const double ahead = h.ahead();
      const double behind = h.behind();
      for (std::size_t j = 0; j < padded; ++j) {
        const double theta = depression[j];
        const double c = 0.5 * (1 + cos1[j]);
        const double v_front = v.At(theta);
        const double v_back = v.At(180 - theta);
        const double h_plane = c * ahead + (1 - c) * behind;
        attenuation[j] = c * v_front + (1 - c) * v_back + cos2[j] * (h.At(azimuth[j]) - h_plane);
      }
    }
    for (std::size_t j = 0; j < padded; ++j) arg1[j] = (e.gain_db - attenuation[j]) * per_db;
    vm.exp(arg1, amplitude, padded);
    // The path is shorter by p.d for an antenna placed towards the direction: its wave arrives
    // earlier, a phase lead; a lagging feed arrives later.
    const Vector3& p = site_.antennas[i].position;
    for (std::size_t j = 0; j < padded; ++j) {
      amplitude[j] = e.weight * amplitude[j];
      const double path = p.east * de[j] + p.north * dn[j] + p.up * du[j];
      arg2[j] = e.wave_phase * path - e.feed;
    }
    vm.sincos(arg2, sine, cosine, padded);
    for (std::size_t j = 0; j < padded; ++j) {
      sum_re[j] += amplitude[j] * cosine[j];
      sum_im[j] += amplitude[j] * sine[j];
      scale[j] += amplitude[j];  // the sum's magnitude if every term were in phase
      off[j] += amplitude[j] * e.error;
    }
  }
  constexpr double kUnbounded = std::numeric_limits<double>::infinity();
  for (std::size_t j = 0; j < count; ++j) {
    const std::complex<double> sum(sum_re[j], sum_im[j]);
    const double size = std::abs(sum);
    // The sum's distance from the single-direction one, and the rounding of both sums.
    const double reach = off[j] + 1e-14 * scale[j];
    const double threshold = kNullShare * scale[j];
    if (size < threshold) {
      out[j] = 0;
      error[j] = size + reach < threshold ? 0 : kUnbounded;
    } else {
      out[j] = physical ? std::norm(sum) : size;
      error[j] = size - reach > threshold ? reach / (size - reach) : kUnbounded;
    }
  }
}

void Array::GainRatios(std::span<const double> bearings, std::span<const double> elevations,
                       std::span<double> out) const {
  if (bearings.size() != out.size() || elevations.size() != out.size()) {
    throw std::invalid_argument("GainRatios: the bearings, elevations and results differ in size");
  }
  alignas(64) double error[kBatch];
  for (std::size_t first = 0; first < out.size(); first += kBatch) {
    const std::size_t count = std::min(kBatch, out.size() - first);
    BatchRatios(bearings.data() + first, elevations.data() + first, count, out.data() + first,
                error);
  }
  for (double& ratio : out) ratio *= power_.scale;
}

void Array::GainsDb(std::span<const double> bearings, std::span<const double> elevations,
                    std::span<double> out, std::span<double> bound) const {
  if (bearings.size() != out.size() || elevations.size() != out.size() ||
      (!bound.empty() && bound.size() != out.size())) {
    throw std::invalid_argument("GainsDb: the bearings, elevations and results differ in size");
  }
  // 10 log10 of the ratio moves by at most 10 / ln 10 times the ratio's relative error, and
  // twice that for the physical sum's square; 1 % more for the logarithm's curve.
  const double per_error = (site_.sum == SumConvention::kPhysical ? 20 : 10) / kLn10 * 1.01;
  alignas(64) double error[kBatch];
  for (std::size_t first = 0; first < out.size(); first += kBatch) {
    const std::size_t count = std::min(kBatch, out.size() - first);
    double* level = out.data() + first;
    BatchRatios(bearings.data() + first, elevations.data() + first, count, level, error);
    for (std::size_t j = 0; j < count; ++j) {
      level[j] = level[j] <= 0 ? -std::numeric_limits<double>::infinity()
                               : 10 * std::log10(level[j] * power_.scale);
      if (!bound.empty()) bound[first + j] = error[j] * per_error;
    }
  }
}

double Array::Product(const Vector3& d, double* gains) const {
  std::complex<double> sum = 0;
  double scale = 0;  // the sum's magnitude if every term were in phase
  const double per_db = PerDb(site_.sum);
  for (std::size_t i = 0; i < elements_.size(); ++i) {
    const Element& e = elements_[i];
    const ArrayAntenna& a = site_.antennas[i];
    const Vector3& p = a.position;
    const double gain_db =
        e.gain_db - LocalAttenuation(a.pattern, ToLocal(e.frame, d), site_.method);
    if (gains) gains[i] = std::exp(gain_db * (kLn10 / 10));
    const double amplitude = e.weight * std::exp(gain_db * per_db);
    // The path is shorter by p.d for an antenna placed towards the direction: its wave arrives
    // earlier, a phase lead; a lagging feed arrives later.
    const double path = p.east * d.east + p.north * d.north + p.up * d.up;
    sum += std::polar(amplitude, e.wave_phase * path - e.feed);
    scale += amplitude;
  }
  // What is left of a cancellation by rounding, 150 dB and more below the terms, is a null.
  if (std::abs(sum) < kNullShare * scale) return 0;
  return site_.sum == SumConvention::kPhysical ? std::norm(sum) : std::abs(sum);
}

void Array::PatternProducts(std::span<const Vector3> directions, std::span<double> product,
                            std::span<double> antenna_gains) const {
  const std::size_t n = elements_.size();
  for (std::size_t i = 0; i < directions.size(); ++i) {
    product[i] = Product(directions[i], antenna_gains.data() + i * n);
  }
}

double Array::GainRatio(double bearing_deg, double elevation_deg) const {
  return Product(DirectionVector(bearing_deg, elevation_deg), nullptr) * power_.scale;
}

double Array::GainDb(double bearing_deg, double elevation_deg) const {
  const double ratio = GainRatio(bearing_deg, elevation_deg);
  if (ratio <= 0) return -std::numeric_limits<double>::infinity();
  return 10 * std::log10(ratio);
}

}  // namespace lobemap
