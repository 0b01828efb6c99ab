#include <memory>

#include <pybind11/pybind11.h>

#include "AqNetwork.h"
#include "Bindings.h"

namespace py = pybind11;

void bindings::bindNetwork(py::module_& m) {
    py::class_<AqNetwork::AqNetwork, std::shared_ptr<AqNetwork::AqNetwork>>(m, "network");
}
