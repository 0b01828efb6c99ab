#include <pybind11/pybind11.h>

#include "Bindings.h"

namespace py = pybind11;

// The module macro refuses an interpreter of another major.minor version than the one this
// module was built for, with an ImportError naming both.
PYBIND11_MODULE(dadoruvudar, m) {
    m.doc() = "AqNetwork Python API";
    m.def("WhoAmI", []() { return std::string("AqNetwork Python API"); });

    bindings::bindProject(m);
    bindings::bindProjectProxy(m);
    bindings::bindNetwork(m);
    bindings::bindSnapshot(m);
}
