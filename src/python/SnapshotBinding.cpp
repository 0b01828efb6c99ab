/*
 * Exposes a run's snapshot and the list classes for its node, link and pump energy results. The
 * snapshot hands out lists, and the lists hand out result objects that Python co-owns.
 */
#include <cstddef>
#include <memory>

#include <pybind11/pybind11.h>

#include "AqNetwork.h"
#include "AqSnapshot.h"
#include "Bindings.h"
#include "VectorBinding.h"

namespace py = pybind11;
using AqNetwork::AqSnapshot;

void bindings::declareSnapshot(py::module_& m) {
    py::class_<AqSnapshot, std::shared_ptr<AqSnapshot>>(m, "snapshot");
    // This names a class in the module, while the snapshot has a method of the same name; the two
    // live in different scopes and do not collide.
    declareVector<std::shared_ptr<AqNetwork::AqNodeEPSResult>>(m, "node_results");
    declareVector<std::shared_ptr<AqNetwork::AqLinkEPSResult>>(m, "link_results");
    declareVector<std::shared_ptr<AqNetwork::AqPumpEnergyEPSResult>>(m, "pump_energy_results");
}

void bindings::bindSnapshot(py::module_&) {
    // The period is an unsigned number: a negative one is refused before anything runs.
    declared<AqSnapshot, std::shared_ptr<AqSnapshot>>()
        .def_property_readonly("source", &AqSnapshot::source, "Get source network")
        // The lists keep the snapshot, and through it the project, alive.
        .def("node_results", &AqSnapshot::nodeResults, "Access node results by time index",
             py::keep_alive<0, 1>())
        .def("link_results", &AqSnapshot::linkResults, "Access link results by time index",
             py::keep_alive<0, 1>())
        .def("pump_energy_results", &AqSnapshot::pumpEnergyResults, "Access pump energy results",
             py::keep_alive<0, 1>());

    // The entries are shared_ptr and not raw pointers, so bindVector takes its non-pointer branch
    // and an entry can outlive the list.
    bindVector<std::shared_ptr<AqNetwork::AqNodeEPSResult>>();
    bindVector<std::shared_ptr<AqNetwork::AqLinkEPSResult>>();
    bindVector<std::shared_ptr<AqNetwork::AqPumpEnergyEPSResult>>();
}
