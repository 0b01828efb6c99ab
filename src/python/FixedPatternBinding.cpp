/*
 * Gives Python the class fixed_pattern, derived from the pattern class, which must be declared
 * before it.
 */
#include <pybind11/pybind11.h>

#include "AqFixedPattern.h"
#include "ElementBindings.h"

namespace py = pybind11;
using AqNetwork::AqFixedPattern;
using AqNetwork::AqPattern;

void bindings::declareFixedPattern(py::module_& m) {
    py::class_<AqFixedPattern, AqPattern, Shared<AqFixedPattern>>(m, "fixed_pattern");
}

void bindings::bindFixedPattern(py::module_&) {
    // The members next_time and advance are named through AqPattern, but pybind11 converts such
    // base member pointers to the class being bound, so self must be a fixed_pattern here.
    declared<AqFixedPattern, AqPattern, Shared<AqFixedPattern>>()
        .def_property_readonly("type", &AqFixedPattern::type, "Fixed pattern type")
        .def("next_time", &AqPattern::nextTime,
             "Finds the time (sec) until the next change in a FixedPattern")
        .def("advance", &AqPattern::advance,
             "Advances a FixedPattern to the period associated with time t (sec)")
        .def_property("time_interval", &AqFixedPattern::timeInterval,
                      &AqFixedPattern::setTimeInterval, "Fixed time interval");
}
