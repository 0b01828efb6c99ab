/*
 * Exposes valves to Python as a subclass of link, with an enumeration of the physical valve types.
 * The read-only type property is separate from physics_type, which can be written.
 */
#include <pybind11/pybind11.h>

#include "AqValve.h"
#include "ElementBindings.h"

namespace py = pybind11;
using AqNetwork::AqLink;
using AqNetwork::AqValve;

void bindings::declareValve(py::module_& m) {
    py::class_<AqValve, AqLink, Shared<AqValve>> cls(m, "valve");
    py::enum_<AqValve::ValveType>(cls, "valve_type")
        .value("PRV", AqValve::PRV, "Pressure reducing valve")
        .value("PSV", AqValve::PSV, "Pressure sustaining valve")
        .value("FCV", AqValve::FCV, "Flow control valve")
        .value("TCV", AqValve::TCV, "Throttle control valve")
        .value("PBV", AqValve::PBV, "Pressure breaker valve")
        .value("GPV", AqValve::GPV, "General purpose valve");
}

void bindings::bindValve(py::module_&) {
    auto cls = declared<AqValve, AqLink, Shared<AqValve>>();
    cls.def_property_readonly("type", &AqValve::type, "Valve type")
        .def_property(
            "physics_type",
            [](const AqValve& valve) {
                // The cast gives Python a valve_type member, so a valve whose physicsType equals
                // PRV reads as valve.valve_type.PRV. The setter is bound directly, without a
                // matching cast.
                return static_cast<AqValve::ValveType>(valve.physicsType());
            },
            &AqValve::setPhysicsType, "Specific physics type (see valve_type enum)")
        .def_property("loss_factor", &AqValve::lossFactor, &AqValve::setLossFactor,
                      "Minor loss factor");
}
