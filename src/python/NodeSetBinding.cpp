#include <pybind11/pybind11.h>

#include "AqNode.h"
#include "AqNodeSet.h"
#include "RegionBindings.h"
#include "VectorBinding.h"

namespace py = pybind11;
using AqNetwork::AqNodeSet;

void bindings::declareNodeSet(py::module_& m) { py::class_<AqNodeSet>(m, "nodes"); }

void bindings::bindNodeSet(py::module_&) {
    declared<AqNodeSet>()
        .def(py::init<>())
        // An inserted node stays alive with the set, and so do its network and project.
        .def("insert",
             [](AqNodeSet& set, AqNetwork::AqNode* node) {
                 set.insert(node);
                 keepNetworkObjectAlive(set, node);
             })
        .def("__len__", &AqNodeSet::size)
        // A walk yields the nodes the set held when it began, so an insert or a refill during
        // the walk cannot leave it reading moved storage.
        .def("__iter__", [](py::object self) {
            return bindings::iterateSnapshot(self, self.cast<const AqNodeSet&>());
        });
}
