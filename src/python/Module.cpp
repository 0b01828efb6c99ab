#include <string>

#include <pybind11/pybind11.h>

#include "Bindings.h"
#include "ElementBindings.h"
#include "RegionBindings.h"

namespace py = pybind11;

// The module macro refuses an interpreter of another major.minor version than the one this
// module was built for, with an ImportError naming both.
PYBIND11_MODULE(dadoruvudar, m) {
    m.doc() = "AqNetwork Python API";
    m.def("WhoAmI", []() { return std::string("AqNetwork Python API"); });

    // Every class object first, base classes before derived ones, so that each signature names
    // the Python classes of what it takes and gives; then the members, in the same order.
    bindings::declareProject(m);
    bindings::declareProjectProxy(m);
    bindings::declareNetwork(m);
    bindings::declareOptions(m);
    bindings::declareUnits(m);
    bindings::declareSnapshot(m);
    bindings::declareElementClasses(m);
    bindings::declareResults(m);
    bindings::declareRegionClasses(m);
    bindings::declareTreeNode(m);
    bindings::declareChain(m);
    bindings::declareTreeNodeVector(m);
    bindings::declareChainVectors(m);
    bindings::declareInpFileValidation(m);

    bindings::bindProject(m);
    bindings::bindProjectProxy(m);
    bindings::bindNetwork(m);
    bindings::bindOptions(m);
    bindings::bindUnits(m);
    bindings::bindSnapshot(m);
    bindings::bindElementClasses(m);
    bindings::bindResults(m);
    bindings::bindRegionClasses(m);
    bindings::bindTreeNode(m);
    bindings::bindChain(m);
    bindings::bindTreeNodeVector(m);
    bindings::bindChainVectors(m);
    bindings::bindInpFileValidation(m);
}
