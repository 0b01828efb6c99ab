// Registration of the element wrapper classes and their sub-record classes. The network owns
// every wrapper; Python only ever holds references, so no class lets Python delete one.
#pragma once

#include <memory>

#include <pybind11/pybind11.h>

#include "Declared.h"

namespace bindings {

// Every element class, in base-before-derived order: the class objects, then their members.
void declareElementClasses(pybind11::module_& m);
void bindElementClasses(pybind11::module_& m);

// A holder that never deletes: even a pointer handed over by mistake stays the network's.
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
