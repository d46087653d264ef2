/*
 * Spreads blocks of indices over threads that draw block numbers from one shared atomic counter,
 * so a fast thread simply takes more blocks. The calling thread draws too, then joins the helpers.
 */
#include "model/parallel_blocks.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace lobemap {

unsigned AllCores() {
  return std::max(1u, std::thread::hardware_concurrency());
}

void ForBlocks(std::size_t count, std::size_t block, unsigned threads,
               const std::function<void(std::size_t, std::size_t)>& work) {
  block = std::max<std::size_t>(block, 1);
  const std::size_t blocks = (count + block - 1) / block;
  // No more threads than blocks: 10 indices in blocks of 4 make 3 blocks, so at most 2 helpers; a
  // count of 0 starts none.
  const auto helpers = static_cast<unsigned>(
      std::min<std::size_t>(std::max(threads, 1u), std::max<std::size_t>(blocks, 1)) - 1);
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex mutex;
  std::exception_ptr failure;
  const auto run = [&] {
    while (!failed.load(std::memory_order_relaxed)) {
      const std::size_t k = next.fetch_add(1, std::memory_order_relaxed);
      if (k >= blocks) return;
      // An exception leaving a helper's function would end the program, so it is kept for the
      // caller.
      try {
        work(k * block, std::min(count, (k + 1) * block));
      } catch (...) {
        const std::lock_guard lock(mutex);
        if (!failure) failure = std::current_exception();
        failed = true;
      }
    }
  };
  std::vector<std::thread> pool;
  pool.reserve(helpers);
  for (unsigned t = 0; t < helpers; ++t) pool.emplace_back(run);
  run();
  for (std::thread& t : pool) t.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace lobemap
