/*
 * Exposes service areas as a subclass of region, together with the list class that holds them.
 * Geometry, node and demand operations are inherited from region, while type is defined again and
 * hides the inherited property.
 */
#include <pybind11/pybind11.h>

#include "AqNetwork.h"
#include "AqNode.h"
#include "AqServiceArea.h"
#include "ElementBindings.h"
#include "RegionBindings.h"
#include "VectorBinding.h"

namespace py = pybind11;
using AqNetwork::AqRegion;
using AqNetwork::AqServiceArea;

void bindings::declareServiceArea(py::module_& m) {
    py::class_<AqServiceArea, AqRegion, Shared<AqServiceArea>>(m, "service_area");
}

void bindings::bindServiceArea(py::module_&) {
    declared<AqServiceArea, AqRegion, Shared<AqServiceArea>>()
        .def_property_readonly("type", &AqServiceArea::type, "Service Area type")
        .def_property_readonly(
            "source",
            py::cpp_function(&AqServiceArea::source, py::return_value_policy::reference_internal),
            "Source node")
        .def_static("generate_from", &AqServiceArea::generateFrom,
                    "Generate SA from network by source node(demand < 0)");
}

void bindings::declareServiceAreaVector(py::module_& m) {
    // Entries are raw pointers, so reading one gives a reference that keeps the list alive.
    declareVector<AqServiceArea*>(m, "service_area_vector");
}

void bindings::bindServiceAreaVector(py::module_&) { bindVector<AqServiceArea*>(); }
