/*
 * Exposes the settings for partitioning to Python as a default-constructible class with a method
 * and a count, both readable and writable; the type and its enum are declared first, and the
 * constructor and properties are added afterwards.
 */
#include <pybind11/pybind11.h>

#include "AqPartitionOptions.h"
#include "RegionBindings.h"

namespace py = pybind11;
using AqNetwork::AqPartitionOptions;

void bindings::declarePartitionOptions(py::module_& m) {
    py::class_<AqPartitionOptions> cls(m, "partition_options");
    // Members stay inside the enum, as in partition_options.method.KWAY.
    py::enum_<AqPartitionOptions::Method>(cls, "method", "Different types of method")
        .value("RB", AqPartitionOptions::RB, "RB")
        .value("KWAY", AqPartitionOptions::KWAY, "KWAY");
}

void bindings::bindPartitionOptions(py::module_&) {
    auto cls = declared<AqPartitionOptions>();
    cls.def(py::init<>())
        .def_property("partition_method", &AqPartitionOptions::method,
                      &AqPartitionOptions::setMethod, "method")
        .def_property("partition_count", &AqPartitionOptions::count, &AqPartitionOptions::setCount,
                      "count");
}
