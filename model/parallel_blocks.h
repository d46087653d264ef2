#pragma once
// Independent work over a range of indices spread over a few threads in large blocks, taken in
// any order: for work whose results go into their own places, so that the order does not
// matter and the results are the same on any number of threads.

#include <cstddef>
#include <functional>

namespace lobemap {

// The processor count, at least 1.
unsigned AllCores();

// Calls work(first, last) for consecutive blocks [first, last) of `block` indices (the last one
// shorter) covering [0, count), on at most `threads` threads, the calling one among them. When
// a call throws, no new block is begun and the first exception travels on from this call once
// every thread has stopped.
void ForBlocks(std::size_t count, std::size_t block, unsigned threads,
               const std::function<void(std::size_t, std::size_t)>& work);

}  // namespace lobemap
