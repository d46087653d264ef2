/*
 * Runs the work on a worker thread while the calling thread waits on a condition variable without
 * the interpreter's lock. Until something is raised, each 50 ms timeout takes the lock for a
 * signal check and the callback; a Python exception from either is kept and turned into a stop
 * request. Once the worker has ended, that exception, or else the work's own, is thrown.
 */
#include "python/long_call.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace lobemap::python {

void RunLongCall(const py::object& progress, const std::function<void(const LongWork&)>& work) {
  engine::StopRequest stop;
  std::atomic<std::size_t> done{0};
  std::atomic<std::size_t> planned{0};
  std::mutex mutex;
  std::condition_variable finished_changed;
  bool finished = false;
  std::exception_ptr failure;
  std::optional<py::error_already_set> raised;  // the interrupt or the callback's exception

  const auto run = [&] {
    try {
      work(LongWork{stop, done, planned});
    } catch (...) {
      failure = std::current_exception();
    }
    std::lock_guard lock(mutex);
    finished = true;
    finished_changed.notify_all();
  };

  std::thread worker;
  {
    py::gil_scoped_release release;
    try {
      worker = std::thread(run);
    } catch (const std::system_error&) {
      run();  // no thread to spare: the work runs here, without looks at Ctrl-C
    }
    std::unique_lock lock(mutex);
    while (!finished) {
      if (finished_changed.wait_for(lock, std::chrono::milliseconds(50),
                                    [&] { return finished; })) {
        break;
      }
      if (raised) continue;  // stopping: wait for the engine
      // The mutex is let go before the interpreter's lock is taken, so the worker can set finished
      // even while the callback runs.
      lock.unlock();
      {
        py::gil_scoped_acquire acquire;
        try {
          if (PyErr_CheckSignals() != 0) throw py::error_already_set();
          if (!progress.is_none()) progress(done.load(), planned.load());
        } catch (py::error_already_set& e) {
          raised = std::move(e);
          stop.Request();
        }
      }
      lock.lock();
    }
  }
  if (worker.joinable()) worker.join();
  // The kept exception goes first: a stopped engine may have left a failure too, which is then
  // dropped.
  if (raised) throw std::move(*raised);
  if (failure) std::rethrow_exception(failure);
  if (!progress.is_none()) progress(done.load(), planned.load());  // the last count: all done
}

}  // namespace lobemap::python
