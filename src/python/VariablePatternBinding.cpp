/*
 * Exposes patterns with explicit time points to Python as a subclass of pattern, which must be
 * registered first.
 */
#include <pybind11/pybind11.h>

#include "AqVariablePattern.h"
#include "ElementBindings.h"

namespace py = pybind11;
using AqNetwork::AqPattern;
using AqNetwork::AqVariablePattern;

void bindings::declareVariablePattern(py::module_& m) {
    py::class_<AqVariablePattern, AqPattern, Shared<AqVariablePattern>>(m, "variable_pattern");
}

void bindings::bindVariablePattern(py::module_&) {
    // The members next_time and advance are declared on AqPattern; pybind11 adapts such base-class
    // member pointers so that they take an AqVariablePattern as self.
    declared<AqVariablePattern, AqPattern, Shared<AqVariablePattern>>()
        .def_property_readonly("type", &AqVariablePattern::type, "Variable pattern type")
        .def("next_time", &AqPattern::nextTime,
             "Finds the time (sec) until the next change in a VariablePattern")
        .def("advance", &AqPattern::advance,
             "Advances a VariablePattern to the period associated with time t (sec)")
        .def("add_time", &AqVariablePattern::addTime, "Append a new time point")
        .def("time", &AqVariablePattern::time, "Retrieve a specific time by index");
}
