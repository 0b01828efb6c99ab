/*
 * Registers the element classes so that `element` precedes `node`, and `node` precedes `junction`;
 * pybind11 fails the import when a base class is still unknown.
 */
#include "ElementBindings.h"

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
