/*
 * Offers data curves to Python: the class and its enumeration are registered first, then the
 * members that fill a curve, read its points and interpolate between x and y.
 */
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "AqCurve.h"
#include "ElementBindings.h"

namespace py = pybind11;
using AqNetwork::AqCurve;
using AqNetwork::AqElement;

// Needs AqElement registered beforehand as the base, and must itself come before bindCurve.
void bindings::declareCurve(py::module_& m) {
    py::class_<AqCurve, AqElement, Shared<AqCurve>> cls(m, "curve");
    py::enum_<AqCurve::CurveType>(
        cls, "curve_type",
        "Different types of physical relationships that a data curve can represent")
        .value("PUMP", AqCurve::PUMP, "Pump head v. flow curve")
        .value("EFFICIENCY", AqCurve::EFFICIENCY, "Pump efficiency v. flow curve")
        .value("VOLUME", AqCurve::VOLUME, "Tank volume v. depth curve")
        .value("HEADLOSS", AqCurve::HEADLOSS, "Valve head loss v. flow curve")
        .value("UNKNOWN", AqCurve::UNKNOWN, "Unknown curve");
}

void bindings::bindCurve(py::module_&) {
    // The names x and y are each registered twice below, and pybind11 picks by the arguments
    // given: an index alone reads the value, an index with a new value sets it. The overload casts
    // select the const reading form from among the C++ overloads.
    auto cls = declared<AqCurve, AqElement, Shared<AqCurve>>();
    cls.def_property("type", &AqCurve::type, &AqCurve::setType,
                     "Return the curve's type (see curve_type enum)")
        .def("add_data", &AqCurve::addData, "Add (x, y) pair into curve")
        .def("size", &AqCurve::size, "Number of (x, y) pairs")
        .def("x", py::overload_cast<int>(&AqCurve::x, py::const_), "Return x by index")
        .def("y", py::overload_cast<int>(&AqCurve::y, py::const_), "Return y by index")
        .def("x", &AqCurve::setX, "Set x by index")
        .def("y", &AqCurve::setY, "Set y by index")
        // (slope, intercept)
        .def("find_segment", &AqCurve::findSegment, "Calculate slope and intercept of specified x")
        .def("get_y_of_x", &AqCurve::getYofX, "Return y of x")
        .def("get_x_of_y", &AqCurve::getXofY, "Return x of y");
}
