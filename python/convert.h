#pragma once
// What every part of the compiled module shares: figures as float64 arrays (singles widened
// exactly), the result classes of lobemap._results, path arguments, the readers' warnings as
// Python warnings, and values shown in messages as Python writes them.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <array>
#include <string>
#include <vector>

#include "model/array_diagram.h"
#include "model/diagram_arrays.h"

namespace lobemap::python {

namespace py = pybind11;

// float64 arrays of the values.
py::array_t<double> Float64(const std::vector<float>& values);
py::array_t<double> Float64(const std::vector<double>& values);
template <std::size_t N>
py::array_t<double> Float64(const std::array<float, N>& values) {
  return Float64(std::vector<float>(values.begin(), values.end()));
}

// The level of every index of a classic diagram in dB with the split, NaN where a field value
// has no level (0), computed in single as the program does and widened.
py::array_t<double> ClassicLevels(const AzimuthArray& field, float split_step);
// The azimuth the report gives for each index of a classic diagram: 360 - index.
py::array_t<double> ClassicAzimuths();

// The program's text (code page 437) as a Python str.
py::str Cp437Text(const std::string& bytes);
py::list Cp437Lines(const std::vector<std::string>& lines);
py::bytes Bytes(const std::string& s);

// An instance of a result class of lobemap._results.
template <class... Args>
py::object Result(const char* name, Args&&... args) {
  return py::module_::import("lobemap._results").attr(name)(std::forward<Args>(args)...);
}
// A diagram's figures as lobemap._results.Figures.
py::object FiguresObject(const DiagramFigures& f, GainUnit unit);

// A path argument: str or os.PathLike (bytes paths decoded as the file system does); an int
// (a file descriptor) or anything else is a TypeError naming the argument.
std::string PathArgument(const py::handle& value, const char* name);

// repr(value), for messages that show what was given.
std::string Shown(const py::handle& value);

// The readers' warnings as UserWarning, pointing at the line that called into the package.
void Warn(const std::vector<std::string>& warnings);

// A float argument: a real number, refused (TypeError) otherwise; NaN and the infinities pass,
// for the checks of engine/call_checks.h to name.
double FloatArgument(const py::handle& value, const char* name);

// A whole-number argument: an int or a numpy integer, refused (TypeError) otherwise, a bool too;
// beyond long's range it is clamped to its ends, for the checks of engine/call_checks.h to name.
long IntArgument(const py::handle& value, const char* name);
// The same as its decimal digits, whatever its size (a seed of 64 bits).
std::string IntDigits(const py::handle& value, const char* name);

}  // namespace lobemap::python
