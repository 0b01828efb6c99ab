/*
 * Makes district metering areas and their generators usable from Python. The class and its vector
 * are declared first and get their members later. Each generator lambda gives the engine an empty
 * list of refusals, lets it build the districts, and passes both through warnAbout, which turns
 * the refusals into Python warnings before the result goes back.
 */
#include <memory>
#include <string>
#include <vector>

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

namespace {

// A generation that made no districts says why, as a RuntimeWarning each; one that a warnings
// filter turns into an error raises it.
template <typename Result> Result warnAbout(const std::vector<std::string>& refusals, Result made) {
    // PyErr_WarnEx returns nonzero once it has set an exception, so the loop stops there. With
    // three refusals of which the second is turned into an error, the third is not reported and
    // the result never reaches the caller.
    for (const std::string& reason : refusals)
        if (PyErr_WarnEx(PyExc_RuntimeWarning, reason.c_str(), 1) != 0)
            throw py::error_already_set();
    return made;
}

} // namespace

void bindings::declareDistrictMeteringAreaVector(py::module_& m) {
    declareVector<AqDistrictMeteringArea*>(m, "distric_metering_area_vector");
}

void bindings::bindDistrictMeteringAreaVector(py::module_&) {
    bindVector<AqDistrictMeteringArea*>();
}

void bindings::declareDistrictMeteringArea(py::module_& m) {
    // AqRegion is named as the base, and pybind11 refuses to register a class whose base is still
    // unknown, so the region class must be declared earlier.
    py::class_<Dma, AqRegion, Shared<Dma>>(m, "district_metering_area");
}

void bindings::bindDistrictMeteringArea(py::module_&) {
    auto cls = declared<Dma, AqRegion, Shared<Dma>>();
    cls.def_property_readonly("type", &Dma::type, "District Metering Area type")
        .def_property_readonly("level", &Dma::level, "Current DMA level, start from 1th")
        .def_property("parent",
                      py::cpp_function(&Dma::parent, py::return_value_policy::reference_internal),
                      py::cpp_function(&Dma::setParent), "Parent DMA")
        .def_property_readonly("children", &Dma::children, "Get children DMA")
        .def("add_child", &Dma::addChild, "Add a child DMA")
        .def_static(
            "generate_from",
            [](Net& n, const AqCSROptions& csr, const AqPartitionOptions& partition) {
                std::vector<std::string> refusals;
                // The list is filled while the arguments are evaluated, before the body of
                // warnAbout runs. warnAbout takes it by reference, so it sees the reasons added by
                // generateFrom; a by-value parameter might be copied while still empty.
                return warnAbout(refusals, Dma::generateFrom(n, csr, partition, &refusals));
            },
            "Generate level 1 DMA from network")
        .def_static(
            "generate_from",
            [](Net& n, Dma* parent, const AqCSROptions& csr, const AqPartitionOptions& partition) {
                // Shares its Python name with the overload above; the extra parent selects it, so
                // three arguments reach that one and four reach this one. pybind11 passes a parent
                // of None as a null pointer.
                std::vector<std::string> refusals;
                return warnAbout(refusals, Dma::generateFrom(n, parent, csr, partition, &refusals));
            },
            "Generate sub DMA from parent DMA")
        .def_static("generate_multiple_levels_from_dma",
                    [](Net& n, Dma* parent, const AqCSROptions& csr,
                       const AqPartitionOptions& partition, const AqIntVector& counts) {
                        std::vector<std::string> refusals;
                        return warnAbout(
                            refusals, Dma::generateMultipleLevelsFromDma(n, parent, csr, partition,
                                                                         counts, &refusals));
                    })
        .def_static("generate_multiple_levels_from_network", [](Net& n, const AqCSROptions& csr,
                                                                const AqPartitionOptions& partition,
                                                                const AqIntVector& counts) {
            std::vector<std::string> refusals;
            return warnAbout(refusals, Dma::generateMultipleLevelsFromNetwork(n, csr, partition,
                                                                              counts, &refusals));
        });
}
