#include <memory>

#include <pybind11/pybind11.h>

#include "AqNetwork.h"
#include "AqSnapshot.h"
#include "Bindings.h"

namespace py = pybind11;

void bindings::bindSnapshot(py::module_& m) {
    py::class_<AqNetwork::AqSnapshot, std::shared_ptr<AqNetwork::AqSnapshot>>(m, "snapshot")
        .def_property_readonly("source", &AqNetwork::AqSnapshot::source, "Get source network");
}
