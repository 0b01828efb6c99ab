#include <pybind11/pybind11.h>

#include "AqNode.h"
#include "AqNodeSet.h"
#include "RegionBindings.h"

namespace py = pybind11;
using AqNetwork::AqNodeSet;

void bindings::bindNodeSet(py::module_& m) {
    py::class_<AqNodeSet>(m, "nodes")
        .def(py::init<>())
        // An inserted node stays alive with the set, and so does the network that owns it.
        .def("insert", &AqNodeSet::insert, py::keep_alive<1, 2>())
        .def("__len__", &AqNodeSet::size)
        .def(
            "__iter__",
            [](const AqNodeSet& s) {
                return py::make_iterator<py::return_value_policy::reference_internal>(s.begin(),
                                                                                      s.end());
            },
            py::keep_alive<0, 1>());
}
