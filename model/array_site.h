#pragma once
// A transmitter site of 1 to 32 antennas fed from one source, as plain values, and the array
// built from it: the gain of the whole array in any direction.

#include <complex>
#include <cstddef>
#include <optional>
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

// What the levels are relative to.
enum class Normalisation {
  // The pattern product scaled so that the array radiates what its antennas radiate alone:
  // one antenna keeps its file's gain, isotropic sources give their directivity.
  kPower,
  // The pattern product as it is (the classic program's levels, and the sum at any spacing
  // as if the antennas did not share the sphere).
  kNone,
};

struct ArrayAntenna {
  AntennaPattern pattern;
  double bearing = 0;          // degrees clockwise from north, where the main direction points
  double mechanical_tilt = 0;  // degrees down, negative up
  Vector3 position;            // metres east, north and up from the site's origin
  double power = 1;            // a share of the transmitter power, any positive weight
  double phase = 0;            // feed phase in degrees, positive lagging
  double loss_db = 0;          // its own feeder loss: lowers its gain, so its field
};

struct ArraySite {
  double frequency_mhz = 0;
  std::vector<ArrayAntenna> antennas;
  CombineMethod method = CombineMethod::kWeighted;
  SumConvention sum = SumConvention::kPhysical;
  GainUnit unit = GainUnit::kDbd;                   // of every figure the array gives
  Normalisation normalise = Normalisation::kPower;  // the classic sum is never normalised
  // For ERP and EIRP: the transmitter's power and the loss between it and the array's feed.
  std::optional<double> transmitter_power_w;
  double loss_db = 0;
};

// The sphere means behind the power normalisation, as power ratios over the site's unit.
struct PowerBalance {
  bool applied = false;               // false: levels are the pattern product
  std::vector<double> antenna_means;  // each antenna's own reconstruction, m_n
  double own_mean = 0;                // sum of s_n m_n: what the antennas radiate alone
  double product_mean = 0;            // M, the pattern product's mean
  double scale = 1;                   // own_mean / product_mean when applied, else 1
  std::size_t elevation_nodes = 0;    // the quadrature grid
  std::size_t bearing_nodes = 0;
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
// What an array integrates of its radiated power when it is built. kIntegrated: the sphere
// integral that normalised levels and the report's directivities need. kSkipped: none, for a
// caller that only compares the levels of one array with each other (the design search's working
// evaluations, where the integral would cost more than the diagram): the levels are then the
// pattern product and power() holds no balance.
enum class PowerIntegral { kIntegrated, kSkipped };

struct BalanceBuffers;  // model/array_power.h

class Array {
 public:
  // `buffers`, when given, are those of the power integral (model/array_power.h).
  explicit Array(const ArraySite& site, PowerIntegral integral = PowerIntegral::kIntegrated,
                 BalanceBuffers* buffers = nullptr);

  // The array built again for `site`, as the constructor builds it, in the buffers this one
  // holds: for a caller that builds many arrays of one size (the design search, a setting
  // after another), which then allocates nothing once the buffers have grown, the power
  // integral's among them when the same `buffers` are given each time. Throws as the
  // constructor does; an array whose Assign threw is used again only once assigned anew.
  void Assign(const ArraySite& site, PowerIntegral integral = PowerIntegral::kIntegrated,
              BalanceBuffers* buffers = nullptr);

  // The array's gain as a power ratio over the unit's reference (dBd: the half-wave dipole,
  // dBi: isotropic), in the direction at `bearing_deg` and `elevation_deg` above the horizon:
  // the pattern product times power().scale.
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
  // For a batch of directions (unit vectors): the pattern product, the array's gain before
  // the normalisation's scale, in `product`, and each antenna's own gain (power ratio in the
  // site's unit, share not applied) in `antenna_gains`, antenna by antenna for each direction
  // (direction i, antenna n at i * antennas + n). The spans must hold that many values.
  void PatternProducts(std::span<const Vector3> directions, std::span<double> product,
                       std::span<double> antenna_gains) const;

  const PowerBalance& power() const { return power_; }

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
  // The pattern product in one direction; each antenna's own gain into `gains` when given.
  double Product(const Vector3& d, double* gains) const;

  ArraySite site_;
  std::vector<double> shares_;
  std::vector<Element> elements_;
  PowerBalance power_;
};

}  // namespace lobemap
