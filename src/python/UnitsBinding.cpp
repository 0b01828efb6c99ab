/*
 * Exposes the unit quantities and the lookup of a factor or display name by quantity. The class is
 * registered first because it is the scope in which the enumeration is nested.
 */
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "AqUnits.h"
#include "Bindings.h"

namespace py = pybind11;
using AqNetwork::AqUnits;

void bindings::declareUnits(py::module_& m) {
    py::class_<AqUnits> cls(m, "units");
    // Since the values are exported into the class, units.FLOW works as well as
    // units.quantity.FLOW.
    py::enum_<AqUnits::Quantity>(cls, "quantity", "Supported quantities")
        .value("DIAMETER", AqUnits::DIAMETER, "Diameter")
        .value("LENGTH", AqUnits::LENGTH, "Length")
        .value("VOLUME", AqUnits::VOLUME, "Volume")
        .value("POWER", AqUnits::POWER, "Power")
        .value("PRESSURE", AqUnits::PRESSURE, "Pressure")
        .value("FLOW", AqUnits::FLOW, "Flow")
        .value("VELOCITY", AqUnits::VELOCITY, "Velocity")
        .value("HEADLOSS", AqUnits::HEADLOSS, "HeadLoss")
        .value("CONCEN", AqUnits::CONCEN, "Concentration")
        .export_values();
}

void bindings::bindUnits(py::module_&) {
    // No operation hands a units object to Python; the class carries the quantity enumeration.
    auto cls = declared<AqUnits>();
    cls.def("factor", &AqUnits::factor, "Get factor by quantity")
        .def("name", &AqUnits::name, "Get display name by quantity");
}
