// Registration of the element wrapper classes and their sub-record classes. An element wrapper is
// shared between its network and the Python objects that refer to it, so a wrapper whose element
// was deleted lives on while Python holds it and goes with the last Python reference. A
// sub-record wrapper belongs to its element's wrapper; Python only ever holds references to it.
#pragma once

#include <memory>

#include <pybind11/pybind11.h>

#include "Declared.h"

namespace bindings {

// Every element class, in base-before-derived order: the class objects, then their members.
void declareElementClasses(pybind11::module_& m);
void bindElementClasses(pybind11::module_& m);

// The holder of the element classes: the Python object holds a share of the wrapper, which
// pybind11 takes from the wrapper itself (it is enable_shared_from_this), whatever the return
// value policy.
template <typename T> using Shared = std::shared_ptr<T>;
// The holder of the sub-record classes, which never deletes: the element's wrapper owns them.
template <typename T> using Borrowed = std::unique_ptr<T, pybind11::nodelete>;

void declareElement(pybind11::module_& m);
void bindElement(pybind11::module_& m);
void declareNode(pybind11::module_& m);
void bindNode(pybind11::module_& m);
void declareLink(pybind11::module_& m);
void bindLink(pybind11::module_& m);
void declarePattern(pybind11::module_& m);
void bindPattern(pybind11::module_& m);
void declareCurve(pybind11::module_& m);
void bindCurve(pybind11::module_& m);
void declareControl(pybind11::module_& m);
void bindControl(pybind11::module_& m);
// `junction` and `demand_list`.
void declareJunction(pybind11::module_& m);
void bindJunction(pybind11::module_& m);
void declareReservoir(pybind11::module_& m);
void bindReservoir(pybind11::module_& m);
void declareTank(pybind11::module_& m);
void bindTank(pybind11::module_& m);
void declarePipe(pybind11::module_& m);
void bindPipe(pybind11::module_& m);
void declarePump(pybind11::module_& m);
void bindPump(pybind11::module_& m);
void declareValve(pybind11::module_& m);
void bindValve(pybind11::module_& m);
void declareFixedPattern(pybind11::module_& m);
void bindFixedPattern(pybind11::module_& m);
void declareVariablePattern(pybind11::module_& m);
void bindVariablePattern(pybind11::module_& m);
void declareDemand(pybind11::module_& m);
void bindDemand(pybind11::module_& m);
void declareEmitter(pybind11::module_& m);
void bindEmitter(pybind11::module_& m);
void declarePumpCurve(pybind11::module_& m);
void bindPumpCurve(pybind11::module_& m);

} // namespace bindings
