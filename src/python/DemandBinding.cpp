/*
 * Gives Python the class demand in two steps: declareDemand creates the class object, and
 * bindDemand later looks it up and adds its properties.
 */
#include <pybind11/pybind11.h>

#include "AqDemand.h"
#include "AqPattern.h"
#include "ElementBindings.h"

namespace py = pybind11;
using AqNetwork::AqDemand;

void bindings::declareDemand(py::module_& m) {
    // No constructor is bound in either step, so calling demand() from Python raises TypeError.
    py::class_<AqDemand, Borrowed<AqDemand>>(m, "demand");
}

void bindings::bindDemand(py::module_&) {
    declared<AqDemand, Borrowed<AqDemand>>()
        .def_property("base_demand", &AqDemand::baseDemand, &AqDemand::setBaseDemand,
                      "Baseline demand flow")
        .def_property("time_pattern", &AqDemand::timePattern, &AqDemand::setTimePattern,
                      py::return_value_policy::reference_internal,
                      "Time pattern used to adjust baseline demand");
}
