/*
 * Exposes time patterns to Python as a kind of element: a list of factors plus a current position
 * that `advance` moves and `current_factor` reads. declarePattern has to run first, and after
 * AqElement is registered, since bindPattern only extends the existing class.
 */
#include <pybind11/pybind11.h>

#include "AqPattern.h"
#include "ElementBindings.h"

namespace py = pybind11;
using AqNetwork::AqElement;
using AqNetwork::AqPattern;

void bindings::declarePattern(py::module_& m) {
    py::class_<AqPattern, AqElement, Shared<AqPattern>> cls(m, "pattern");
    py::enum_<AqPattern::PatternType>(cls, "pattern_type")
        .value("FIXED", AqPattern::FIXED, "Fixed pattern")
        .value("VARIABLE", AqPattern::VARIABLE, "Variable pattern");
}

void bindings::bindPattern(py::module_&) {
    auto cls = declared<AqPattern, AqElement, Shared<AqPattern>>();
    // `factor` is both getter and setter, told apart by argument count: factor(2) reads through
    // the const overload, factor(2, 1.5) calls setFactor.
    cls.def_property_readonly("type", &AqPattern::type,
                              "Returns the pattern's type (see pattern_type enum)")
        .def("add_factor", &AqPattern::addFactor, "Append a new factor")
        .def("size", &AqPattern::size, "Factor count")
        .def("factor", py::overload_cast<int>(&AqPattern::factor, py::const_),
             "Get specific factor by index")
        .def("factor", &AqPattern::setFactor, "Set specific factor to index")
        .def("current_factor", &AqPattern::currentFactor, "Get current factor, driven by advance()")
        .def("next_time", &AqPattern::nextTime, "Get next time point")
        .def("advance", &AqPattern::advance, "Advance to next time point and factor");
}
