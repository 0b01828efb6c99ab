/*
 * Exposes reservoirs to Python as a subclass of node, which has to be registered beforehand. The
 * head pattern is returned as a reference, and holding it keeps the reservoir's Python object
 * alive.
 */
#include <pybind11/pybind11.h>

#include "AqPattern.h"
#include "AqReservoir.h"
#include "ElementBindings.h"

namespace py = pybind11;
using AqNetwork::AqNode;
using AqNetwork::AqReservoir;

void bindings::declareReservoir(py::module_& m) {
    py::class_<AqReservoir, AqNode, Shared<AqReservoir>>(m, "reservoir");
}

void bindings::bindReservoir(py::module_&) {
    declared<AqReservoir, AqNode, Shared<AqReservoir>>()
        .def_property_readonly("type", &AqReservoir::type, "Reservoir type")
        .def_property("head_pattern", &AqReservoir::headPattern, &AqReservoir::setHeadPattern,
                      py::return_value_policy::reference_internal,
                      "Time pattern for reservoir's head");
}
