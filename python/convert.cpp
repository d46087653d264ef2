/*
 * Converts between Python objects and the C++ values of the bindings. Results are copied into new
 * objects that share no memory with their source; arguments are checked for type first, so a wrong
 * one raises a TypeError that names it. All of these functions use the Python interpreter, so the
 * caller must hold its lock.
 */
#include "python/convert.h"

#include <pybind11/stl.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "model/msi_format.h"
#include "model/phasor_sum.h"

namespace lobemap::python {

py::array_t<double> Float64(const std::vector<float>& values) {
  py::array_t<double> out(static_cast<py::ssize_t>(values.size()));
  double* data = out.mutable_data();
  for (std::size_t i = 0; i < values.size(); ++i) data[i] = static_cast<double>(values[i]);
  return out;
}

py::array_t<double> Float64(const std::vector<double>& values) {
  py::array_t<double> out(static_cast<py::ssize_t>(values.size()));
  std::copy(values.begin(), values.end(), out.mutable_data());
  return out;
}

py::array_t<double> ClassicLevels(const AzimuthArray& field, float split_step) {
  py::array_t<double> out(static_cast<py::ssize_t>(field.size()));
  double* data = out.mutable_data();
  for (std::size_t i = 0; i < field.size(); ++i) {
    // With a split of 1 a field of 10 gives 0 dB, with a split of 2 about -3 dB. A field without a
    // level becomes NaN instead of being left out, so positions still match the azimuths.
    const std::optional<float> level = LevelDb(field[i], split_step);
    data[i] = level ? static_cast<double>(*level) : std::numeric_limits<double>::quiet_NaN();
  }
  return out;
}

py::array_t<double> ClassicAzimuths() {
  // Used only for its length, which ties the result to the size of the field arrays: index 0 gives
  // 360 and index 360 gives 0.
  const AzimuthArray indices{};
  py::array_t<double> out(static_cast<py::ssize_t>(indices.size()));
  double* data = out.mutable_data();
  for (std::size_t i = 0; i < indices.size(); ++i) data[i] = 360.0 - static_cast<double>(i);
  return out;
}

// Decoded by Python because pybind11 reads a std::string as UTF-8 when it makes a str, and bytes
// from 128 up would fail or change.
py::str Cp437Text(const std::string& bytes) {
  return py::bytes(bytes).attr("decode")("cp437");
}

py::list Cp437Lines(const std::vector<std::string>& lines) {
  py::list out;
  for (const std::string& line : lines) out.append(Cp437Text(line));
  return out;
}

// The explicit size keeps zero bytes inside the data.
py::bytes Bytes(const std::string& s) {
  return py::bytes(s.data(), s.size());
}

py::object FiguresObject(const DiagramFigures& f, GainUnit unit) {
  return Result("Figures", f.max_level, f.max_angle, f.null_level, f.null_angle,
                f.beam_width ? py::cast(*f.beam_width) : py::none(), f.front_to_back,
                std::string(GainUnitName(unit)));
}

std::string PathArgument(const py::handle& value, const char* name) {
  // os.fspath takes str, bytes and os.PathLike; an int would open a file descriptor.
  if (!py::isinstance<py::str>(value) && !py::isinstance<py::bytes>(value) &&
      !py::hasattr(value, "__fspath__")) {
    throw py::type_error(std::string(name) + " is a path (str or os.PathLike), not " +
                         std::string(py::str(value.get_type().attr("__name__"))));
  }
  // fsdecode calls __fspath__ where there is one and decodes bytes with the file system's
  // encoding.
  const py::object path = py::module_::import("os").attr("fsdecode")(value);
  return path.cast<std::string>();
}

std::string Shown(const py::handle& value) {
  return py::repr(value).cast<std::string>();
}

void Warn(const std::vector<std::string>& warnings) {
  if (warnings.empty()) return;
  py::module_::import("lobemap._results").attr("warn_from_reader")(warnings);
}

double FloatArgument(const py::handle& value, const char* name) {
  // A bool counts as a number in Python, so it has to be refused by name.
  if (py::isinstance<py::bool_>(value) || PyNumber_Check(value.ptr()) == 0 ||
      py::isinstance<py::str>(value)) {
    throw py::type_error(std::string(name) + " is a number, not " +
                         std::string(py::str(value.get_type().attr("__name__"))));
  }
  const double v = PyFloat_AsDouble(value.ptr());
  // -1.0 is both a valid value and the sign of a failure; only a pending Python error tells them
  // apart.
  if (v == -1.0 && PyErr_Occurred()) {
    // An int too large for a double: beyond every range the checks know.
    if (!PyErr_ExceptionMatches(PyExc_OverflowError)) throw py::error_already_set();
    // The handled error must not stay pending when the function returns normally.
    PyErr_Clear();
    return std::numeric_limits<double>::infinity();
  }
  return v;
}

namespace {

// Accepts what has __index__, so 3 passes and 3.0 does not. If __index__ itself raises, the object
// returned is null with the Python error pending, and callers must test for that before using it.
py::object Index(const py::handle& value, const char* name) {
  if (py::isinstance<py::bool_>(value) || PyIndex_Check(value.ptr()) == 0) {
    throw py::type_error(std::string(name) + " is a whole number, not " +
                         std::string(py::str(value.get_type().attr("__name__"))));
  }
  return py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
}

}  // namespace

long IntArgument(const py::handle& value, const char* name) {
  const py::object index = Index(value, name);
  if (!index) throw py::error_already_set();
  int overflow = 0;
  // An int outside the range of long is held at the nearer limit, which leaves its refusal to the
  // caller's range check.
  const long v = PyLong_AsLongAndOverflow(index.ptr(), &overflow);
  if (overflow != 0) {
    return overflow > 0 ? std::numeric_limits<long>::max() : std::numeric_limits<long>::min();
  }
  if (v == -1 && PyErr_Occurred()) throw py::error_already_set();
  return v;
}

std::string IntDigits(const py::handle& value, const char* name) {
  const py::object index = Index(value, name);
  if (!index) throw py::error_already_set();
  // Goes through Python's own text form, so an int of any sign keeps its digits where a long would
  // overflow: 10**20 gives 21 digits.
  return py::str(index).cast<std::string>();
}

}  // namespace lobemap::python
