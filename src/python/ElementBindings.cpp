/*
 * Runs the declare step, then the bind step, of the element and sub-record classes in one shared
 * order.
 */
#include "ElementBindings.h"

void bindings::declareElementClasses(pybind11::module_& m) {
    // pybind11 needs a base registered before its derived classes: element comes before link, and
    // node before junction. A new class needs a line in both lists.
    declareElement(m);
    declareNode(m);
    declareLink(m);
    declarePattern(m);
    declareCurve(m);
    declareControl(m);
    declareJunction(m);
    declareReservoir(m);
    declareTank(m);
    declarePipe(m);
    declarePump(m);
    declareValve(m);
    declareFixedPattern(m);
    declareVariablePattern(m);
    declareDemand(m);
    declareEmitter(m);
    declarePumpCurve(m);
}

void bindings::bindElementClasses(pybind11::module_& m) {
    bindElement(m);
    bindNode(m);
    bindLink(m);
    bindPattern(m);
    bindCurve(m);
    bindControl(m);
    bindJunction(m);
    bindReservoir(m);
    bindTank(m);
    bindPipe(m);
    bindPump(m);
    bindValve(m);
    bindFixedPattern(m);
    bindVariablePattern(m);
    bindDemand(m);
    bindEmitter(m);
    bindPumpCurve(m);
}
