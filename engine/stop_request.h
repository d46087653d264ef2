#pragma once
// A caller's request to end long work early (an interrupt from the keyboard in Python): set
// from any thread; the long loops of the sweeps, searches and grids look at it between small
// pieces of work and end with Stopped.

#include <atomic>
#include <stdexcept>

namespace lobemap::engine {

class Stopped : public std::runtime_error {
 public:
  Stopped() : std::runtime_error("stopped on request") {}
};

class StopRequest {
 public:
  void Request() { requested_.store(true, std::memory_order_relaxed); }
  bool Requested() const { return requested_.load(std::memory_order_relaxed); }
  // Throws Stopped once the stop is requested.
  void Check() const {
    if (Requested()) throw Stopped();
  }

 private:
  std::atomic<bool> requested_{false};
};

}  // namespace lobemap::engine
