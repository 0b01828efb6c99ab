/*
 * Exposes AqVirtualDistrict, and a vector of pointers to it, to Python through pybind11.
 * Registration is split in two: the declare functions create the named types on the module, and
 * the bind functions ignore their module argument and fill in what was declared, so they must run
 * afterwards.
 */
#include <pybind11/pybind11.h>

#include "AqNetwork.h"
#include "AqNode.h"
#include "AqVirtualDistrict.h"
#include "ElementBindings.h"
#include "RegionBindings.h"
#include "VectorBinding.h"

namespace py = pybind11;
using AqNetwork::AqRegion;
using AqNetwork::AqVirtualDistrict;

void bindings::declareVirtualDistrict(py::module_& m) {
    py::class_<AqVirtualDistrict, AqRegion, Shared<AqVirtualDistrict>>(m, "virtual_district");
}

void bindings::bindVirtualDistrict(py::module_&) {
    // reference_internal keeps the Python district alive for as long as the node returned by
    // center is in use.
    declared<AqVirtualDistrict, AqRegion, Shared<AqVirtualDistrict>>()
        .def_property_readonly("type", &AqVirtualDistrict::type, "Virtual District type")
        .def_property_readonly("center",
                               py::cpp_function(&AqVirtualDistrict::center,
                                                py::return_value_policy::reference_internal),
                               "Center node")
        .def_static("generate_from", &AqVirtualDistrict::generateFrom,
                    "Generate VD from network by center node");
}

void bindings::declareVirtualDistrictVector(py::module_& m) {
    declareVector<AqVirtualDistrict*>(m, "virtual_district_vector");
}

void bindings::bindVirtualDistrictVector(py::module_&) { bindVector<AqVirtualDistrict*>(); }
