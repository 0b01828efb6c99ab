/*
 * Exposes pressure management areas to Python as a subclass of the region class, adding just a
 * read-only `type`.
 */
#include <pybind11/pybind11.h>

#include "AqPressureManagementArea.h"
#include "ElementBindings.h"
#include "RegionBindings.h"

namespace py = pybind11;
using AqNetwork::AqPressureManagementArea;
using AqNetwork::AqRegion;

// AqRegion has to be registered earlier, as pybind11 looks up the base when the class is created.
void bindings::declarePressureManagementArea(py::module_& m) {
    py::class_<AqPressureManagementArea, AqRegion, Shared<AqPressureManagementArea>>(
        m, "pressure_management_area");
}

void bindings::bindPressureManagementArea(py::module_&) {
    declared<AqPressureManagementArea, AqRegion, Shared<AqPressureManagementArea>>()
        .def_property_readonly("type", &AqPressureManagementArea::type,
                               "Pressure Management Area type");
}
