/*
 * Exposes AqWaterDistributionArea to Python as a subclass of region, which must be registered
 * first, adding only a type property that hides the inherited one.
 */
#include <pybind11/pybind11.h>

#include "AqWaterDistributionArea.h"
#include "ElementBindings.h"
#include "RegionBindings.h"

namespace py = pybind11;
using AqNetwork::AqRegion;
using AqNetwork::AqWaterDistributionArea;

void bindings::bindWaterDistributionArea(py::module_& m) {
    py::class_<AqWaterDistributionArea, AqRegion, Borrowed<AqWaterDistributionArea>>(
        m, "water_distribution_area")
        .def_property_readonly("type", &AqWaterDistributionArea::type,
                               "Water Distribution Area type");
}
