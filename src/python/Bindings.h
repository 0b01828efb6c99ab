// One registration function per Python class or group of closely related classes; the module
// calls them in a fixed order, base classes before derived ones.
#pragma once

#include <pybind11/pybind11.h>

namespace bindings {

void bindProject(pybind11::module_& m);
void bindProjectProxy(pybind11::module_& m);
// `network` and its list classes.
void bindNetwork(pybind11::module_& m);
void bindOptions(pybind11::module_& m);
void bindUnits(pybind11::module_& m);
// `snapshot` and its result list classes.
void bindSnapshot(pybind11::module_& m);
// `node_result`, `link_result`, `pump_energy_result`.
void bindResults(pybind11::module_& m);
// `tree_node`, `chain`, then their lists `tree_node_vector`, `chain_vector`, `element_vector`.
void bindTreeNode(pybind11::module_& m);
void bindChain(pybind11::module_& m);
void bindTreeNodeVector(pybind11::module_& m);
void bindChainVectors(pybind11::module_& m);
// `validate_inp_file`, then its result class `string_vector`.
void bindInpFileValidation(pybind11::module_& m);

} // namespace bindings
