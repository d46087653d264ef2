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

// The message is written only for a value that fails, so that checking a site allocates
// nothing. `antenna` from 1 names the antenna the value is of; 0 for the site's own.
void RequireFinite(double value, const char* what, std::size_t antenna = 0) {
  if (std::isfinite(value)) return;
  const std::string whose = antenna > 0 ? "antenna " + std::to_string(antenna) + ": " : "";
  throw ArraySiteError(whose + what + " is not a finite number");
}

}  // namespace

double DegreesToMetres(double degrees, double frequency_mhz) {
  return degrees / 360.0 * kSpeedOfLight / frequency_mhz;
}

double MetresToDegrees(double metres, double frequency_mhz) {
  return metres * 360.0 * frequency_mhz / kSpeedOfLight;
}

Array::Array(const ArraySite& site, PowerIntegral integral, BalanceBuffers* buffers) {
  Assign(site, integral, buffers);
}

void Array::Assign(const ArraySite& site, PowerIntegral integral, BalanceBuffers* buffers) {
  site_ = site;
  shares_.clear();
  elements_.clear();
  std::vector<double> means = std::move(power_.antenna_means);
  means.clear();
  power_ = PowerBalance{};
  power_.antenna_means = std::move(means);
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
    RequireFinite(a.power, "the power", i + 1);
    if (a.power <= 0) {
      throw ArraySiteError("antenna " + std::to_string(i + 1) +
                           ": the power share must be above 0");
    }
    for (double v : {a.bearing, a.mechanical_tilt, a.position.east, a.position.north, a.position.up,
                     a.phase, a.pattern.gain, a.loss_db}) {
      RequireFinite(v, "a value", i + 1);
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
  if (integral == PowerIntegral::kIntegrated) {
    if (buffers) {
      BalanceInto(*this, *buffers, power_);
    } else {
      power_ = BalanceOf(*this);
    }
  }
}

namespace {

// A batch's working arrays, each a figure for every direction: the directions (de, dn, du), one
// antenna's look at them and its terms, and the sums over the antennas.
struct BatchArrays {
  alignas(64) double de[kBatch], dn[kBatch], du[kBatch];
  alignas(64) double x[kBatch], y[kBatch], z[kBatch];
  alignas(64) double azimuth[kBatch], depression[kBatch], attenuation[kBatch];
  alignas(64) double arg1[kBatch], arg2[kBatch], cos1[kBatch], cos2[kBatch];
  alignas(64) double amplitude[kBatch], sine[kBatch], cosine[kBatch];
  alignas(64) double sum_re[kBatch], sum_im[kBatch], scale[kBatch], off[kBatch];
};

// The steps of BatchRatios, inlined into it so that the loops stay as fast as written in one
// piece.

// The batch's directions as unit vectors, the sums empty. Whole vectors are evaluated: the places
// from `count` to `padded` hold the direction (0, 0).
[[gnu::always_inline]] inline void StartBatch(BatchArrays& b, const double* bearings,
                                              const double* elevations, std::size_t count,
                                              std::size_t padded) {
  for (std::size_t j = 0; j < padded; ++j) {
    const Vector3 d = j < count ? DirectionVector(bearings[j], elevations[j]) : Vector3{0, 1, 0};
    b.de[j] = d.east;
    b.dn[j] = d.north;
    b.du[j] = d.up;
    b.sum_re[j] = 0;
    b.sum_im[j] = 0;
    b.scale[j] = 0;
    b.off[j] = 0;
  }
}

// The directions in an antenna's frame (ToLocal): azimuth from 0 up to 360 degrees, depression
// in degrees below its horizon.
[[gnu::always_inline]] inline void LookOfAntenna(BatchArrays& b, const AntennaFrame& f,
                                                 const VectorMath& vm, std::size_t padded) {
  for (std::size_t j = 0; j < padded; ++j) {
    b.x[j] = b.de[j] * f.forward.east + b.dn[j] * f.forward.north + b.du[j] * f.forward.up;
    b.y[j] = b.de[j] * f.right.east + b.dn[j] * f.right.north + b.du[j] * f.right.up;
    b.z[j] = std::clamp(b.de[j] * f.up.east + b.dn[j] * f.up.north + b.du[j] * f.up.up, -1.0, 1.0);
  }
  vm.atan2(b.y, b.x, b.azimuth, padded);
  vm.asin(b.z, b.depression, padded);
  for (std::size_t j = 0; j < padded; ++j) {
    b.azimuth[j] = b.azimuth[j] / kRadians;
    if (b.azimuth[j] < 0) b.azimuth[j] += 360;
    b.depression[j] = -b.depression[j] / kRadians;
  }
}

// The weighted mix of the cuts (LocalAttenuation): the vertical cut ahead and behind, blended
// by the azimuth's cosine, and the horizontal cut's departure from its plane by the depression's.
[[gnu::always_inline]] inline void WeightedAttenuation(BatchArrays& b, const PatternCut& h,
                                                       const PatternCut& v, const VectorMath& vm,
                                                       std::size_t padded) {
  for (std::size_t j = 0; j < padded; ++j) {
    b.arg1[j] = b.azimuth[j] * kRadians;
    b.arg2[j] = b.depression[j] * kRadians;
  }
  vm.cos(b.arg1, b.cos1, padded);
  vm.cos(b.arg2, b.cos2, padded);
  const double ahead = h.ahead();
  const double behind = h.behind();
  for (std::size_t j = 0; j < padded; ++j) {
    const double theta = b.depression[j];
    const double c = 0.5 * (1 + b.cos1[j]);
    const double v_front = v.At(theta);
    const double v_back = v.At(180 - theta);
    const double h_plane = c * ahead + (1 - c) * behind;
    b.attenuation[j] = c * v_front + (1 - c) * v_back + b.cos2[j] * (h.At(b.azimuth[j]) - h_plane);
  }
}

// The pattern's attenuation in each direction (LocalAttenuation): the horizontal cut alone, the
// two cuts added, or their weighted mix.
[[gnu::always_inline]] inline void Attenuation(BatchArrays& b, const AntennaPattern& pattern,
                                               CombineMethod method, const VectorMath& vm,
                                               std::size_t padded) {
  const PatternCut& h = pattern.horizontal;
  const PatternCut& v = pattern.vertical;
  if (v.empty()) {
    for (std::size_t j = 0; j < padded; ++j) b.attenuation[j] = h.At(b.azimuth[j]);
  } else if (method == CombineMethod::kSum) {
    const double ahead = h.ahead();
    for (std::size_t j = 0; j < padded; ++j) {
      b.attenuation[j] = v.At(b.depression[j]) + h.At(b.azimuth[j]) - ahead;
    }
  } else {
    WeightedAttenuation(b, h, v, vm, padded);
  }
}

// Each direction's ratio from the sums, and the bound of its relative error; a sum within the
// rounding of a cancellation is a null (0) whose bound is 0 where it is surely one.
[[gnu::always_inline]] inline void FinishBatch(const BatchArrays& b, std::size_t count,
                                               bool physical, double* out, double* error) {
  constexpr double kUnbounded = std::numeric_limits<double>::infinity();
  for (std::size_t j = 0; j < count; ++j) {
    const std::complex<double> sum(b.sum_re[j], b.sum_im[j]);
    const double size = std::abs(sum);
    // The sum's distance from the single-direction one, and the rounding of both sums.
    const double reach = b.off[j] + 1e-14 * b.scale[j];
    const double threshold = kNullShare * b.scale[j];
    if (size < threshold) {
      out[j] = 0;
      error[j] = size + reach < threshold ? 0 : kUnbounded;
    } else {
      out[j] = physical ? std::norm(sum) : size;
      error[j] = size - reach > threshold ? reach / (size - reach) : kUnbounded;
    }
  }
}

}  // namespace

// Each step is the one of the formulas written direction by direction (DirectionVector, ToLocal,
// LocalAttenuation, then the phasor sum), in the same order of operations, so that only the
// vector functions' last bits can differ from them; the antennas are added in their order.
void Array::BatchRatios(const double* bearings, const double* elevations, std::size_t count,
                        double* out, double* error) const {
  const std::size_t padded = (count + kVectorLanes - 1) / kVectorLanes * kVectorLanes;
  BatchArrays b;
  StartBatch(b, bearings, elevations, count, padded);
  const VectorMath& vm = Vectorised();
  const double per_db = PerDb(site_.sum);
  for (std::size_t i = 0; i < elements_.size(); ++i) {
    const Element& e = elements_[i];
    LookOfAntenna(b, e.frame, vm, padded);
    Attenuation(b, site_.antennas[i].pattern, site_.method, vm, padded);
    for (std::size_t j = 0; j < padded; ++j) b.arg1[j] = (e.gain_db - b.attenuation[j]) * per_db;
    vm.exp(b.arg1, b.amplitude, padded);
    // The path is shorter by p.d for an antenna placed towards the direction: its wave arrives
    // earlier, a phase lead; a lagging feed arrives later.
    const Vector3& p = site_.antennas[i].position;
    for (std::size_t j = 0; j < padded; ++j) {
      b.amplitude[j] = e.weight * b.amplitude[j];
      const double path = p.east * b.de[j] + p.north * b.dn[j] + p.up * b.du[j];
      b.arg2[j] = e.wave_phase * path - e.feed;
    }
    vm.sincos(b.arg2, b.sine, b.cosine, padded);
    for (std::size_t j = 0; j < padded; ++j) {
      b.sum_re[j] += b.amplitude[j] * b.cosine[j];
      b.sum_im[j] += b.amplitude[j] * b.sine[j];
      b.scale[j] += b.amplitude[j];  // the sum's magnitude if every term were in phase
      b.off[j] += b.amplitude[j] * e.error;
    }
  }
  FinishBatch(b, count, site_.sum == SumConvention::kPhysical, out, error);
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
