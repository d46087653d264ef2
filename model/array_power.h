#pragma once
// The array's levels normalised to the power it radiates: the pattern product's mean over the
// sphere against what the antennas, each alone, radiate. Both means are taken on one grid,
// so that an antenna alone keeps its file's gain exactly.
//
// The grid: Ne rings at the midpoints of equal steps of colatitude theta, with Fejer's
// first-rule weights (exact for cos(k theta) sin(theta), k < Ne), and on the ring at theta
// ceil(2 Ne sin theta) + 8 bearings at equal steps (the trapezoid rule, exact for a periodic
// function of fewer harmonics than points; a ring holds sin(theta) times the equator's). The
// phase term of two antennas D wavelengths apart holds harmonics up to about 2 pi D and almost
// nothing past 2 pi D + 3 (2 pi D)^(1/3) + 8, so
//     Ne = max(22, ceil(2 pi D + 3 (2 pi D)^(1/3)) + 8),
// D the site's largest separation. The minimum resolves the antennas' own cuts: their kinks
// (straight lines in dB between rows) limit the accuracy when the antennas stand close. At the
// minimum the grid has 806 directions, about the 720 of the two diagrams at the default step.

#include <cstddef>
#include <vector>

#include "model/array_site.h"

namespace lobemap {

inline constexpr std::size_t kMinElevationNodes = 22;
// The most: a site wider than about 78 waves would otherwise ask for a grid of many millions
// of directions (1 km at 900 MHz: 19,000 nodes, gigabytes and minutes for one array). There
// each pair's cross term has a sphere mean below 1 / (2 pi D), a 0.2 % share at most, which the
// capped grid no longer resolves: the scale comes from the antennas' own means and that noise.
inline constexpr std::size_t kMaxElevationNodes = 512;
inline constexpr std::size_t kRingMargin = 8;  // bearings added to every ring

// Directions with weights that sum to 1: a mean over the sphere is sum of w_i f(d_i).
struct SphereGrid {
  std::vector<Vector3> directions;
  std::vector<double> weights;
  std::size_t elevation_nodes = 0;
  std::size_t bearing_nodes = 0;
};
SphereGrid SphereGridFor(double largest_separation_wavelengths);
// Its number of rings, Ne.
std::size_t ElevationNodesFor(double largest_separation_wavelengths);

// The largest distance between two of the site's antennas, in wavelengths.
double LargestSeparation(const ArraySite& site);

// The sphere means of the array's pattern product and of each antenna alone, on the grid of
// the site's largest separation; applied (scale = own / product) for the physical sum with
// Normalisation::kPower.
PowerBalance BalanceOf(const Array& array);
// The same on a grid given (a finer one, to check the rule).
PowerBalance BalanceOn(const Array& array, const SphereGrid& grid);

// What BalanceOf works in, kept by a caller that balances many arrays: the grid of the last
// site (made again only when the number of rings changes) and the products on it.
struct BalanceBuffers {
  SphereGrid grid;
  std::vector<double> product;
  std::vector<double> gains;
};
// BalanceOf into `balance`, in the buffers given: nothing is allocated once they have grown.
void BalanceInto(const Array& array, BalanceBuffers& buffers, PowerBalance& balance);

}  // namespace lobemap
