// One registration function per Python class; the module calls them in a fixed order, base
// classes before derived ones.
#pragma once

#include <pybind11/pybind11.h>

namespace bindings {

void bindProject(pybind11::module_& m);
void bindProjectProxy(pybind11::module_& m);
void bindNetwork(pybind11::module_& m);
void bindSnapshot(pybind11::module_& m);

} // namespace bindings
