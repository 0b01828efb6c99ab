#include <pybind11/pybind11.h>

#include "AqBound.h"
#include "RegionBindings.h"
#include "VectorBinding.h"

// Points go in and come out as copies, iteration included: a point Python holds never refers
// into the list's storage, which a later push_back may move.
void bindings::declareBound(pybind11::module_& m) { declareVector<AqNetwork::AqPoint>(m, "bound"); }

void bindings::bindBound(pybind11::module_&) { bindVector<AqNetwork::AqPoint>(); }
