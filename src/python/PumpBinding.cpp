/*
 * Exposes pumps to Python as a subclass of link. The class is registered first and its properties
 * are added later; curves and patterns are handed out as references that Python does not own.
 */
#include <pybind11/pybind11.h>

#include "AqCurve.h"
#include "AqNetwork.h"
#include "AqPattern.h"
#include "AqPump.h"
#include "AqPumpCurve.h"
#include "ElementBindings.h"

namespace py = pybind11;
using AqNetwork::AqLink;
using AqNetwork::AqPump;
using AqNetwork::AqPumpCurve;

void bindings::declarePump(py::module_& m) {
    py::class_<AqPump, AqLink, Shared<AqPump>>(m, "pump");
}

void bindings::bindPump(py::module_&) {
    // A getter with this policy returns the C++ object itself and keeps the pump's Python object
    // alive while Python holds the result.
    constexpr auto byReference = py::return_value_policy::reference_internal;
    declared<AqPump, AqLink, Shared<AqPump>>()
        .def_property_readonly("type", &AqPump::type, "Pump type")
        .def("add_pump_curve", &AqPump::addPumpCurve, "Replace by a new pump curve")
        .def_property(
            "pump_curve", &AqPump::pumpCurve,
            [](AqPump& pump, AqPumpCurve* given) {
                // pybind11 passes None as a null pointer, so it is caught here. Assigning None
                // raises ValueError and leaves the current curve in place, because the throw comes
                // before setPumpCurve.
                if (!given)
                    throw py::value_error("a pump's pump_curve must be a pump_curve, not None");
                pump.setPumpCurve(given);
            },
            byReference, "Pump's head v. flow relation")
        .def_property("speed", &AqPump::speed, &AqPump::setSpeed, "Relative pump speed")
        .def_property("speed_pattern", &AqPump::speedPattern, &AqPump::setSpeedPattern, byReference,
                      "Speed time pattern")
        .def_property("efficiency_curve", &AqPump::efficiencyCurve, &AqPump::setEfficiencyCurve,
                      byReference, "Efficiency. v. flow curve")
        .def_property("cost_pattern", &AqPump::costPattern, &AqPump::setCostPattern, byReference,
                      "Energy cost pattern")
        .def_property("cost_per_kwh", &AqPump::costPerKwh, &AqPump::setCostPerKwh,
                      "Unit energy cost");
}
