#pragma once
// Long work without the interpreter's lock: the engine computes on a thread of its own while the
// calling thread waits, and every twentieth of a second takes the lock to run Python's signal
// handlers (Ctrl-C) and the caller's progress callback. An interrupt, or an exception of the
// callback, requests the engine's stop; once the engine has stopped, the exception is raised.

#include <pybind11/pybind11.h>

#include <atomic>
#include <cstddef>
#include <functional>

#include "engine/stop_request.h"

namespace lobemap::python {

namespace py = pybind11;

// What the work sees: the stop to look at, and where to count what is done.
struct LongWork {
  const engine::StopRequest& stop;
  std::atomic<std::size_t>& done;
  std::atomic<std::size_t>& planned;
};

// Runs `work` (which must not touch Python objects) and returns once it has finished; its
// exception, if any, is thrown here with the lock held. `progress` is None or a callable taking
// (done, planned).
void RunLongCall(const py::object& progress, const std::function<void(const LongWork&)>& work);

}  // namespace lobemap::python
