/*
 * Exposes a coordinate pair to Python as `point`, built from two numbers, whose x and y can be
 * changed in place.
 */
#include <pybind11/pybind11.h>

#include "AqPoint.h"
#include "RegionBindings.h"

namespace py = pybind11;
using AqNetwork::AqPoint;

void bindings::declarePoint(py::module_& m) { py::class_<AqPoint>(m, "point"); }

void bindings::bindPoint(py::module_&) {
    declared<AqPoint>()
        .def(py::init<double, double>())
        .def_readwrite("x", &AqPoint::x, "x coordinate")
        .def_readwrite("y", &AqPoint::y, "y coordinate");
}
