// Two registration functions per Python class or group of closely related classes: declareX
// makes the class objects (and their enumerations), bindX defines their members. The module
// declares every class first, in a fixed order with base classes before derived ones, and then
// defines the members in the same order (see Declared.h).
#pragma once

#include <pybind11/pybind11.h>

#include "Declared.h"

namespace bindings {

void declareProject(pybind11::module_& m);
void bindProject(pybind11::module_& m);
void declareProjectProxy(pybind11::module_& m);
void bindProjectProxy(pybind11::module_& m);
// `network` and its list classes.
void declareNetwork(pybind11::module_& m);
void bindNetwork(pybind11::module_& m);
void declareOptions(pybind11::module_& m);
void bindOptions(pybind11::module_& m);
void declareUnits(pybind11::module_& m);
void bindUnits(pybind11::module_& m);
// `snapshot` and its result list classes.
void declareSnapshot(pybind11::module_& m);
void bindSnapshot(pybind11::module_& m);
// `node_result`, `link_result`, `pump_energy_result`.
void declareResults(pybind11::module_& m);
void bindResults(pybind11::module_& m);
// `tree_node`, `chain`, then their lists `tree_node_vector`, `chain_vector`, `element_vector`.
void declareTreeNode(pybind11::module_& m);
void bindTreeNode(pybind11::module_& m);
void declareChain(pybind11::module_& m);
void bindChain(pybind11::module_& m);
void declareTreeNodeVector(pybind11::module_& m);
void bindTreeNodeVector(pybind11::module_& m);
void declareChainVectors(pybind11::module_& m);
void bindChainVectors(pybind11::module_& m);
// `validate_inp_file`, then its result class `string_vector`.
void declareInpFileValidation(pybind11::module_& m);
void bindInpFileValidation(pybind11::module_& m);

} // namespace bindings
