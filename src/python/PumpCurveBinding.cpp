/*
 * Exposes pump curves and their type enumeration to Python. The class and enumeration are
 * registered first, so that the members added later can name both. No constructor is defined, so a
 * script gets a pump curve from another object, such as a pump.
 */
#include <pybind11/pybind11.h>

#include "AqCurve.h"
#include "AqNetwork.h"
#include "AqPumpCurve.h"
#include "ElementBindings.h"

namespace py = pybind11;
using AqNetwork::AqPumpCurve;

void bindings::declarePumpCurve(py::module_& m) {
    py::class_<AqPumpCurve, Borrowed<AqPumpCurve>> cls(m, "pump_curve");
    // The enumeration is nested in the class and its values are not exported, so Python spells one
    // as pump_curve.pump_curve_type.CUSTOM.
    py::enum_<AqPumpCurve::PumpCurveType>(cls, "pump_curve_type", "Different types of pump curve")
        .value("NO_CURVE", AqPumpCurve::NO_CURVE, "No curve assigned")
        .value("CONST_HP", AqPumpCurve::CONST_HP, "Constant horsepower curve")
        .value("POWER_FUNC", AqPumpCurve::POWER_FUNC, "Power function curve")
        .value("CUSTOM", AqPumpCurve::CUSTOM, "User-defined custom curve");
}

void bindings::bindPumpCurve(py::module_&) {
    auto cls = declared<AqPumpCurve, Borrowed<AqPumpCurve>>();
    cls.def_property_readonly(
           "type",
           [](const AqPumpCurve& curve) {
               // The cast makes the getter's return type the registered enumeration, so Python
               // gets a pump_curve_type member that it can compare by name.
               return static_cast<AqPumpCurve::PumpCurveType>(curve.type());
           },
           "Return the pump curve's type (see pump_curve_type enum)")
        .def_property("curve", &AqPumpCurve::curve, &AqPumpCurve::setCurve,
                      py::return_value_policy::reference_internal, "Curve with head v. flow data")
        .def("setup_curve", &AqPumpCurve::setupCurve,
             "Extracts a pump curve's parameters from its data points")
        .def_property_readonly("horse_power", &AqPumpCurve::horsePower, "Horsepower")
        .def_property_readonly("init_flow", &AqPumpCurve::initFlow, "Initial flow")
        .def_property_readonly("max_flow", &AqPumpCurve::maxFlow, "Maximum flow")
        .def_property_readonly("max_head", &AqPumpCurve::maxHead, "Maximum head");
}
