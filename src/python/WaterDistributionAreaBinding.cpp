/*
 * Registers AqWaterDistributionArea with Python as a subclass of AqRegion in two steps: the class
 * is declared on the module first, then its read-only type property is added to that declared
 * class.
 */
#include <pybind11/pybind11.h>

#include "AqWaterDistributionArea.h"
#include "ElementBindings.h"
#include "RegionBindings.h"

namespace py = pybind11;
using AqNetwork::AqRegion;
using AqNetwork::AqWaterDistributionArea;

void bindings::declareWaterDistributionArea(py::module_& m) {
    py::class_<AqWaterDistributionArea, AqRegion, Shared<AqWaterDistributionArea>>(
        m, "water_distribution_area");
}

void bindings::bindWaterDistributionArea(py::module_&) {
    declared<AqWaterDistributionArea, AqRegion, Shared<AqWaterDistributionArea>>()
        .def_property_readonly("type", &AqWaterDistributionArea::type,
                               "Water Distribution Area type");
}
