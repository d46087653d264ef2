#pragma once
// Independent pieces of work spread over a pool of threads, their results handed on in their
// order as soon as each one and all before it are done. Only a few results wait at a time, so
// memory stays flat however many pieces there are.

#include <cstddef>
#include <functional>
#include <string>

#include "model/parallel_blocks.h"

namespace lobemap::engine {

using lobemap::AllCores;

// make(k, text) appends piece k's result to text (empty on entry), on one of `threads`
// threads; write(text) gets the pieces 0, 1, 2, ... in order, on the calling thread. When make
// throws, what it appended before is still written, then the exception travels on from this
// call, and no later piece is written. When write throws (a caller that stops the work, on an
// interrupt), no later piece is begun and the exception travels on once the threads are done.
// A thread that cannot be started (the machine's limits) fails the call with ToolError
// (failure); nothing is written.
void RunInOrder(std::size_t pieces, unsigned threads,
                const std::function<void(std::size_t, std::string&)>& make,
                const std::function<void(const std::string&)>& write);

}  // namespace lobemap::engine
