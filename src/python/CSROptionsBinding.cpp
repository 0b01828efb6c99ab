/*
 * Exposes the options object with its two weight choices to Python in two steps: the class and its
 * enumerations first, the constructor and properties later on the same class object.
 */
#include <pybind11/pybind11.h>

#include "AqCSROptions.h"
#include "RegionBindings.h"

namespace py = pybind11;
using AqNetwork::AqCSROptions;

// Must run before bindCSROptions, which looks the class up by its C++ type. The enumerations are
// scoped to the class, so Python reaches them as csr_options.node_weight and
// csr_options.link_weight.
void bindings::declareCSROptions(py::module_& m) {
    py::class_<AqCSROptions> cls(m, "csr_options");
    py::enum_<AqCSROptions::NodeWeight>(cls, "node_weight", "Different types of node weight")
        .value("NOWEIGHT", AqCSROptions::NodeWeight::NOWEIGHT, "No weight")
        .value("DEMAND", AqCSROptions::NodeWeight::DEMAND, "Node demand as weight");
    py::enum_<AqCSROptions::LinkWeight>(cls, "link_weight", "Different types of link weight")
        .value("NOWEIGHT", AqCSROptions::LinkWeight::NOWEIGHT, "No weight")
        .value("LENGTH", AqCSROptions::LinkWeight::LENGTH, "Link length as weight");
}

void bindings::bindCSROptions(py::module_&) {
    auto cls = declared<AqCSROptions>();
    cls.def(py::init<>())
        .def_property("nodeWeight", &AqCSROptions::nodeWeight, &AqCSROptions::setNodeWeight,
                      "node weight")
        .def_property("linkWeight", &AqCSROptions::linkWeight, &AqCSROptions::setLinkWeight,
                      "link weight");
}
