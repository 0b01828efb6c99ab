/*
 * Exposes district metering areas, regions that form a tree through parent and children, together
 * with the list class for them. Static functions generate areas from a whole network or from a
 * parent area, guided by the weight and partition options. As with the element classes, the holder
 * never deletes an area.
 */
#include <memory>

#include <pybind11/pybind11.h>

#include "AqDistrictMeteringArea.h"
#include "AqNetwork.h"
#include "ElementBindings.h"
#include "RegionBindings.h"
#include "VectorBinding.h"

namespace py = pybind11;
using AqNetwork::AqCSROptions;
using AqNetwork::AqDistrictMeteringArea;
using AqNetwork::AqIntVector;
using AqNetwork::AqPartitionOptions;
using AqNetwork::AqRegion;
using Net = AqNetwork::AqNetwork;
using Dma = AqDistrictMeteringArea;

void bindings::bindDistrictMeteringAreaVector(py::module_& m) {
    bindVector<AqDistrictMeteringArea*>(m, "distric_metering_area_vector");
}

void bindings::bindDistrictMeteringArea(py::module_& m) {
    // AqRegion has to be registered before this line, since pybind11 rejects an unknown base class
    // at import.
    py::class_<Dma, AqRegion, Borrowed<Dma>> cls(m, "district_metering_area");
    // The parent getter names its policy inside its own cpp_function, because pybind11 adds its
    // reference_internal default only to plain getters. The two generate_from overloads differ in
    // argument count: the one with three starts from a network alone, the one with four also takes
    // the parent area.
    cls.def_property_readonly("type", &Dma::type, "District Metering Area type")
        .def_property_readonly("level", &Dma::level, "Current DMA level, start from 1th")
        .def_property("parent",
                      py::cpp_function(&Dma::parent, py::return_value_policy::reference_internal),
                      py::cpp_function(&Dma::setParent), "Parent DMA")
        .def_property_readonly("children", &Dma::children, "Get children DMA")
        .def("add_child", &Dma::addChild, "Add a child DMA")
        .def_static("generate_from",
                    py::overload_cast<Net&, const AqCSROptions&, const AqPartitionOptions&>(
                        &Dma::generateFrom),
                    "Generate level 1 DMA from network")
        .def_static("generate_from",
                    py::overload_cast<Net&, Dma*, const AqCSROptions&, const AqPartitionOptions&>(
                        &Dma::generateFrom),
                    "Generate sub DMA from parent DMA")
        .def_static("generate_multiple_levels_from_dma", &Dma::generateMultipleLevelsFromDma)
        .def_static("generate_multiple_levels_from_network",
                    &Dma::generateMultipleLevelsFromNetwork);
}
