/*
 * Works out the factor that brings an array's mean radiated power over the sphere to what its
 * antennas radiate alone. The widest antenna spacing in wavelengths sets the number of rings, the
 * rings set a weighted grid of directions, and the array's unscaled products on that grid are
 * averaged into a PowerBalance. BalanceOf and BalanceOn work in fresh buffers, while BalanceInto
 * keeps its grid and buffers between calls; all three share the same averaging.
 */
#include "model/array_power.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lobemap {

// Two wavelengths give x = 12.57, so ceil(12.57 + 6.98) + 8 = 28 rings; one wavelength asks for 20
// and is raised to 22.
std::size_t ElevationNodesFor(double largest_separation_wavelengths) {
  const double x = 2 * std::numbers::pi * std::max(0.0, largest_separation_wavelengths);
  const auto wanted = static_cast<std::size_t>(std::ceil(x + 3 * std::cbrt(x))) + 8;
  return std::clamp(wanted, kMinElevationNodes, kMaxElevationNodes);
}

SphereGrid SphereGridFor(double largest_separation_wavelengths) {
  SphereGrid g;
  g.elevation_nodes = ElevationNodesFor(largest_separation_wavelengths);
  g.bearing_nodes = 2 * g.elevation_nodes;
  const std::size_t ne = g.elevation_nodes;
  const double pi = std::numbers::pi;
  double total = 0;
  for (std::size_t j = 0; j < ne; ++j) {
    const double theta = (static_cast<double>(j) + 0.5) * pi / static_cast<double>(ne);
    // Fejer's first rule on [0, pi] for f(theta) sin(theta).
    double series = 0;
    for (std::size_t k = 1; k <= ne / 2; ++k) {
      const auto kk = static_cast<double>(k);
      series += std::cos(2 * kk * theta) / (4 * kk * kk - 1);
    }
    const double up = std::cos(theta);
    const double across = std::sin(theta);
    // A ring of colatitude theta holds harmonics up to sin(theta) times those of the equator.
    const auto nb =
        static_cast<std::size_t>(std::ceil(static_cast<double>(g.bearing_nodes) * across)) +
        kRingMargin;
    // The ring's weight is split evenly over its bearings, so a ring with more directions does not
    // count for more. Of 22 rings, the one nearest a pole has ceil(44 * 0.071) + 8 = 12 bearings,
    // those beside the equator 52.
    const double w = (2.0 / static_cast<double>(ne)) * (1 - 2 * series) / static_cast<double>(nb);
    for (std::size_t i = 0; i < nb; ++i) {
      const double b = 2 * pi * static_cast<double>(i) / static_cast<double>(nb);
      g.directions.push_back({across * std::sin(b), across * std::cos(b), up});
      g.weights.push_back(w);
      total += w;
    }
  }
  // Dividing by the sum takes out rounding, so that a constant averages to itself.
  for (double& w : g.weights) w /= total;
  return g;
}

double LargestSeparation(const ArraySite& site) {
  double largest = 0;
  for (const ArrayAntenna& a : site.antennas) {
    for (const ArrayAntenna& b : site.antennas) {
      const double e = a.position.east - b.position.east;
      const double n = a.position.north - b.position.north;
      const double u = a.position.up - b.position.up;
      largest = std::max(largest, std::sqrt(e * e + n * n + u * u));
    }
  }
  // From metres to wavelengths; a lone antenna gives 0 and so the smallest grid.
  return largest * site.frequency_mhz / kSpeedOfLight;
}

PowerBalance BalanceOf(const Array& array) {
  return BalanceOn(array, SphereGridFor(LargestSeparation(array.site())));
}

namespace {

// The means on `grid` into `b`, the products in the buffers given.
void Balance(const Array& array, const SphereGrid& grid, std::vector<double>& product,
             std::vector<double>& gains, PowerBalance& b) {
  const ArraySite& site = array.site();
  const std::size_t n = site.antennas.size();
  const std::size_t count = grid.directions.size();
  product.resize(count);
  gains.resize(count * n);
  array.PatternProducts(grid.directions, product, gains);
  // The vector's storage is carried across the reset for reuse. Resetting here is sound even when
  // b is the array's own balance: the products are already taken, and they do not include the
  // scale.
  std::vector<double> means = std::move(b.antenna_means);
  b = PowerBalance{};
  b.antenna_means = std::move(means);
  b.elevation_nodes = grid.elevation_nodes;
  b.bearing_nodes = grid.bearing_nodes;
  b.antenna_means.assign(n, 0.0);
  for (std::size_t i = 0; i < count; ++i) {
    b.product_mean += grid.weights[i] * product[i];
    for (std::size_t a = 0; a < n; ++a) b.antenna_means[a] += grid.weights[i] * gains[i * n + a];
  }
  for (std::size_t a = 0; a < n; ++a) b.own_mean += array.shares()[a] * b.antenna_means[a];
  b.applied = site.sum == SumConvention::kPhysical && site.normalise == Normalisation::kPower &&
              b.product_mean > 0;
  // Two equal antennas at one place, fed in phase, have a product of twice their own mean, so the
  // scale is 0.5.
  if (b.applied) b.scale = b.own_mean / b.product_mean;
}

}  // namespace

PowerBalance BalanceOn(const Array& array, const SphereGrid& grid) {
  std::vector<double> product;
  std::vector<double> gains;
  PowerBalance b;
  Balance(array, grid, product, gains, b);
  return b;
}

void BalanceInto(const Array& array, BalanceBuffers& buffers, PowerBalance& balance) {
  const double separation = LargestSeparation(array.site());
  // The grid depends on the ring count alone, so sites of different size can share it; an empty
  // buffer holds 0 rings and never matches.
  if (buffers.grid.elevation_nodes != ElevationNodesFor(separation)) {
    buffers.grid = SphereGridFor(separation);
  }
  Balance(array, buffers.grid, buffers.product, buffers.gains, balance);
}

}  // namespace lobemap
