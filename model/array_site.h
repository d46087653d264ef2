#pragma once
// A transmitter site of 1 to 32 antennas fed from one source, as plain values, and the array
// built from it: the gain of the whole array in any direction.

#include <complex>
#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/array_gain3d.h"
#include "model/array_pattern.h"

namespace lobemap {

inline constexpr std::size_t kMaxArrayAntennas = 32;
inline constexpr double kSpeedOfLight = 299.792458;  // metres per microsecond: lambda = c / MHz

// How the antennas' contributions add up.
enum class SumConvention {
  // Field amplitudes: sqrt(power share x gain as a power ratio), added as phasors, squared.
  kPhysical,
  // The classic program's: gains as power ratios added as if they were amplitudes, scaled by
  // the power share and the number of antennas, N |sum p g e^(j psi)|.
  kClassic,
};

struct ArrayAntenna {
  AntennaPattern pattern;
  double bearing = 0;          // degrees clockwise from north, where the main direction points
  double mechanical_tilt = 0;  // degrees down, negative up
  Vector3 position;            // metres east, north and up from the site's origin
  double power = 1;            // a share of the transmitter power, any positive weight
  double phase = 0;            // feed phase in degrees, positive lagging
};

struct ArraySite {
  double frequency_mhz = 0;
  std::vector<ArrayAntenna> antennas;
  CombineMethod method = CombineMethod::kWeighted;
  SumConvention sum = SumConvention::kPhysical;
  GainUnit unit = GainUnit::kDbd;  // of every figure the array gives
};

// A site that the array cannot be built from; the message says which value and why.
class ArraySiteError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Electrical degrees at a frequency as metres, and back.
double DegreesToMetres(double degrees, double frequency_mhz);
double MetresToDegrees(double metres, double frequency_mhz);

// The array ready to evaluate: power shares normalised to sum 1, frames and gains worked out
// once. Throws ArraySiteError for no antennas or more than 32, a frequency that is not above 0,
// a power share that is not above 0, or a value that is not finite.
class Array {
 public:
  explicit Array(const ArraySite& site);

  // The array's gain as a power ratio over the unit's reference (dBd: the half-wave dipole,
  // dBi: isotropic), in the direction at `bearing_deg` and `elevation_deg` above the horizon.
  double GainRatio(double bearing_deg, double elevation_deg) const;
  // The same in dB of the site's unit; -infinity in a null (what rounding leaves of terms that
  // cancel, 150 dB below them, counts as one).
  double GainDb(double bearing_deg, double elevation_deg) const;

  // The same for many directions at once, each antenna over a batch of them in the vector unit
  // (model/vector_math.h): out[i] for bearings[i] and elevations[i], the arrays of one size.
  // Each direction's figure depends on that direction alone, wherever it stands in the arrays,
  // and is the single-direction figure within `bound[i]` dB (bound given: of the same size),
  // +infinity where that cannot be bounded (near a null). Safe from several threads at once.
  void GainRatios(std::span<const double> bearings, std::span<const double> elevations,
                  std::span<double> out) const;
  void GainsDb(std::span<const double> bearings, std::span<const double> elevations,
               std::span<double> out, std::span<double> bound = {}) const;

  const ArraySite& site() const { return site_; }
  GainUnit unit() const { return site_.unit; }
  const std::vector<double>& shares() const { return shares_; }  // normalised to sum 1

 private:
  struct Element {
    AntennaFrame frame;
    double gain_db;     // in the site's unit
    double weight;      // sqrt(share), or share x N for the classic sum
    double wave_phase;  // radians per metre of path: 2 pi / lambda
    double feed;        // radians, positive lagging
    double error;       // the largest relative error of the term in the vector unit
  };
  // A batch of at most kBatch directions (array_site.cpp): the ratios, and the relative error
  // of each ratio's square root (of the ratio itself for the classic sum), +infinity in a null.
  void BatchRatios(const double* bearings, const double* elevations, std::size_t count, double* out,
                   double* error) const;
  ArraySite site_;
  std::vector<double> shares_;
  std::vector<Element> elements_;
};

}  // namespace lobemap
