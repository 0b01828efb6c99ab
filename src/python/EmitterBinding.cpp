/*
 * Gives Python the class emitter, a sub-record that scripts reach through the emitter property of
 * a junction. declareEmitter creates the class and bindEmitter adds its properties.
 */
#include <pybind11/pybind11.h>

#include "AqEmitter.h"
#include "AqPattern.h"
#include "ElementBindings.h"

namespace py = pybind11;
using AqNetwork::AqEmitter;

void bindings::declareEmitter(py::module_& m) {
    py::class_<AqEmitter, Borrowed<AqEmitter>>(m, "emitter");
}

void bindings::bindEmitter(py::module_&) {
    // By the documented formula, a coefficient of 2 and an exponent of 0.5 at a head of 9 give a
    // flow of 2 * 3 = 6.
    declared<AqEmitter, Borrowed<AqEmitter>>()
        .def_property("flow_coefficient", &AqEmitter::flowCoefficient,
                      &AqEmitter::setFlowCoefficient,
                      "Flow coefficient, flow = flowCoeff*(head^exponent)")
        .def_property("exponent", &AqEmitter::exponent, &AqEmitter::setExponent,
                      "Exponent, flow = flowCoeff*(head^exponent)")
        .def_property("time_pattern", &AqEmitter::timePattern, &AqEmitter::setTimePattern,
                      py::return_value_policy::reference_internal,
                      "Pattern for time varying flowCoeff");
}
