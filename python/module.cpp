// The compiled part of the Python module, lobemap._lobemap: the engine's functions with numpy
// arrays for their figures, in parts (bindings.h). No arithmetic here: every number comes from
// model/ and engine/, every check from engine/call_checks.h.

#include <pybind11/pybind11.h>

#include <exception>
#include <string>

#include "engine/stop_request.h"
#include "engine/tool_error.h"
#include "files/input_file.h"
#include "model/array_site.h"
#include "model/msi_format.h"
#include "model/program_error.h"
#include "python/bindings.h"

#ifndef LOBEMAP_VERSION
#error "LOBEMAP_VERSION is set by python/CMakeLists.txt"
#endif

namespace py = pybind11;

PYBIND11_MODULE(_lobemap, m) {
  using namespace lobemap;
  m.doc() = "lobemap's engines: antenna patterns, the classic two-antenna array and more.";
  m.attr("__version__") = LOBEMAP_VERSION;

  static py::exception<ProgramError> program_error(m, "ProgramError", PyExc_RuntimeError);
  py::register_exception_translator([](std::exception_ptr p) {
    try {
      if (p) std::rethrow_exception(p);
    } catch (const ProgramError& e) {
      // An instance that carries the number, raised as it is.
      const int number = static_cast<int>(e.number());
      const std::string message =
          lobemap::ErrorMeaning(number) + " (error " + std::to_string(number) + ")";
      py::object error = py::handle(program_error.ptr())(py::str(message));
      error.attr("number") = number;
      PyErr_SetObject(program_error.ptr(), error.ptr());
    } catch (const MsiError& e) {
      PyErr_SetString(PyExc_ValueError, e.what());
    } catch (const ArraySiteError& e) {
      PyErr_SetString(PyExc_ValueError, e.what());
    } catch (const FileReadError& e) {
      PyErr_SetString(PyExc_OSError, e.what());
    } catch (const engine::ToolError& e) {
      // A file that cannot be read (status 1) or holds what it must not (2), or a wrong value.
      PyErr_SetString(e.status() == engine::kExitFailure ? PyExc_OSError : PyExc_ValueError,
                      e.what());
    } catch (const engine::Stopped&) {
      PyErr_SetNone(PyExc_KeyboardInterrupt);
    }
  });

  python::BindPatterns(m);
  python::BindClassic(m);
  python::BindSearch(m);
  python::BindSites(m);
  python::BindPlots(m);
}
