#include <pybind11/pybind11.h>

#include "AqDemand.h"
#include "AqEmitter.h"
#include "AqJunction.h"
#include "AqPattern.h"
#include "AqVector.h"
#include "ElementBindings.h"
#include "VectorBinding.h"

namespace py = pybind11;
using AqNetwork::AqDemand;
using AqNetwork::AqJunction;
using AqNetwork::AqNode;
using DemandList = AqNetwork::AqVector<AqDemand*>;

namespace {

void declareDemandList(py::module_& m) { py::class_<DemandList>(m, "demand_list"); }

void bindDemandList(py::module_&) {
    bindings::declared<DemandList>()
        .def(py::init<>())
        // A pushed demand stays alive with the list, and so do its junction, network and
        // project.
        .def("push_back",
             [](DemandList& list, AqDemand* demand) {
                 list.pushBack(demand);
                 bindings::keepNetworkObjectAlive(list, demand);
             })
        .def("__len__", &DemandList::size)
        // Walks the demands the list held when the walk began, so a push_back inside the loop
        // cannot move the storage under it.
        .def("__iter__", [](py::object self) {
            return bindings::iterateSnapshot(self, self.cast<const DemandList&>());
        });
}

} // namespace

void bindings::declareJunction(py::module_& m) {
    py::class_<AqJunction, AqNode, Shared<AqJunction>>(m, "junction");
    declareDemandList(m);
}

void bindings::bindJunction(py::module_& m) {
    constexpr auto byReference = py::return_value_policy::reference_internal;
    auto cls = declared<AqJunction, AqNode, Shared<AqJunction>>();
    cls.def_property_readonly("type", &AqJunction::type, "Junction type")
        .def("add_demand", &AqJunction::addDemand,
             "Appends a new demand to a junction node demands list")
        .def("add_emitter", &AqJunction::addEmitter, "Attach an emitter to a junction node")
        .def_property("min_pressure", &AqJunction::minPressure, &AqJunction::setMinPressure,
                      "Minimum pressure head to have demand")
        .def_property("full_pressure", &AqJunction::fullPressure, &AqJunction::setFullPressure,
                      "Pressure head required for full demand")
        .def_property("emitter", &AqJunction::emitter, &AqJunction::setEmitter, byReference,
                      "Attached emitter object")
        // A new list of the junction's own demand objects; it keeps the junction alive.
        .def_property(
            "demands",
            py::cpp_function(
                [](AqJunction& junction) { return DemandList(junction.demands(), nullptr); },
                py::keep_alive<0, 1>()),
            [](AqJunction& junction, const DemandList& given) {
                junction.setDemands(given.entries());
            },
            "Collection of demands");

    bindDemandList(m);
}
