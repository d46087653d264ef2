#pragma once
// The compiled module in parts, one for each area; module.cpp calls each once.

#include <pybind11/pybind11.h>

namespace lobemap::python {

namespace py = pybind11;

void BindPatterns(py::module_& m);  // antenna files and planning-tool patterns
void BindClassic(py::module_& m);   // the classic program's diagrams
void BindSearch(py::module_& m);    // sweeps and the design searches
void BindSites(py::module_& m);     // sites of the full-resolution array engine
void BindPlots(py::module_& m);     // the SVG plot writer, for lobemap.plot and plot_svg

}  // namespace lobemap::python
