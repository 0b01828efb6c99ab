#include <pybind11/pybind11.h>

#include "AqChain.h"
#include "AqElement.h"
#include "Bindings.h"
#include "VectorBinding.h"

namespace py = pybind11;
using AqNetwork::AqChain;
using AqNetwork::AqElement;
using AqNetwork::AqElementVector;

void bindings::declareChain(py::module_& m) { py::class_<AqChain>(m, "chain"); }

void bindings::bindChain(py::module_&) {
    declared<AqChain>()
        .def(py::init<>())
        .def_property_readonly(
            "path", py::cpp_function(&AqChain::path, py::return_value_policy::reference_internal),
            "Get path, like: junction - pipe - junction - pipe - .. - junction");
}

void bindings::declareChainVectors(py::module_& m) {
    declareVector<AqChain>(m, "chain_vector");
    declareVector<AqElement*>(m, "element_vector");
}

void bindings::bindChainVectors(py::module_&) {
    bindVector<AqChain>(PushBack::WITHOUT);
    // A path is the chain's own list, and Python objects for it come and go while the chain
    // stays: the list itself keeps the network of each pushed wrapper alive.
    bindVector<AqElement*>(PushBack::WITH, &AqChain::append);
}
