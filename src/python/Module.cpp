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

    // Base classes before derived ones; a class named in a signature is best registered before
    // the function that names it, but pybind11 resolves every type at call time either way.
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
