#pragma once
// The peer's loop for one case: the array sum of the 361 points with nothing checked, in the
// widest vectors the processor has with SLEEF's sine and cosine, built for this processor. The
// floor the kernel is measured against, and the loop of the peer program.

#include "model/diagram_arrays.h"

namespace lobemap::bench {

struct PeerExtremes {
  float max_field = -1000;
  int max_index = 0;
  float min_field = 10000;
  int min_index = 0;
};

PeerExtremes PeerSumCase(const AzimuthArray& ant1, const AzimuthArray& ant2, float spacing,
                         float phase, float freq);

}  // namespace lobemap::bench
