#include "engine/ordered_work.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/tool_error.h"

namespace lobemap::engine {
namespace {

// Written by hand on std::thread: the pool lives for one call and hands results on in order,
// which is all the tools need of one.
struct Slot {
  std::string text;
  std::exception_ptr error;
  bool done = false;
};

}  // namespace

void RunInOrder(std::size_t pieces, unsigned threads,
                const std::function<void(std::size_t, std::string&)>& make,
                const std::function<void(const std::string&)>& write) {
  threads =
      static_cast<unsigned>(std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(pieces, 1)));
  // A piece is begun only when its slot is free: at most `window` pieces are made or waiting.
  const std::size_t window = 4 * static_cast<std::size_t>(threads);
  std::vector<Slot> slots(window);
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t next = 0;     // the next piece to begin
  std::size_t written = 0;  // pieces handed to write
  bool stop = false;

  const auto worker = [&] {
    std::unique_lock lock(mutex);
    for (;;) {
      changed.wait(lock, [&] { return stop || next >= pieces || next < written + window; });
      if (stop || next >= pieces) return;
      const std::size_t k = next++;
      Slot& slot = slots[k % window];
      // The slot's buffer from the piece before is used again, so that memory does not grow
      // with the pieces.
      std::string text = std::move(slot.text);
      text.clear();
      lock.unlock();
      std::exception_ptr error;
      try {
        make(k, text);
      } catch (...) {
        error = std::current_exception();
      }
      lock.lock();
      slot.text = std::move(text);
      slot.error = error;
      slot.done = true;
      changed.notify_all();
    }
  };

  std::vector<std::thread> pool;
  pool.reserve(threads);
  try {
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
  } catch (const std::system_error& e) {
    // Too many threads for the machine's limits: those started stop before the call fails.
    {
      std::lock_guard lock(mutex);
      stop = true;
    }
    changed.notify_all();
    for (std::thread& t : pool) t.join();
    throw ToolError(kExitFailure, "cannot start thread " + std::to_string(pool.size() + 1) +
                                      " of " + std::to_string(threads) + ": " + e.what());
  }
  std::exception_ptr failure;
  {
    std::unique_lock lock(mutex);
    while (written < pieces) {
      Slot& slot = slots[written % window];
      changed.wait(lock, [&] { return slot.done; });
      const std::exception_ptr error = slot.error;
      slot.error = nullptr;
      slot.done = false;
      // No worker takes the slot again before `written` moves on.
      lock.unlock();
      try {
        write(slot.text);
      } catch (...) {
        failure = std::current_exception();
      }
      lock.lock();
      if (!failure) failure = error;
      ++written;
      if (failure) break;
      changed.notify_all();
    }
    stop = true;
    changed.notify_all();
  }
  for (std::thread& t : pool) t.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace lobemap::engine
