/*
 * Exposes pipes to Python as a subclass of the link class, adding the pipe's own dimensions, loss,
 * leakage and reaction coefficients as properties. declarePipe registers the type and bindPipe
 * fills it in, so they must run in that order.
 */
#include <pybind11/pybind11.h>

#include "AqPipe.h"
#include "ElementBindings.h"

namespace py = pybind11;
using AqNetwork::AqLink;
using AqNetwork::AqPipe;

// AqLink must be registered before this, or pybind11 raises an error for the unknown base.
void bindings::declarePipe(py::module_& m) {
    py::class_<AqPipe, AqLink, Shared<AqPipe>>(m, "pipe");
}

void bindings::bindPipe(py::module_&) {
    // Properties with a setter pass the assigned value straight to the C++ method, with no check
    // added here; `type` has none, so assigning to it raises AttributeError.
    declared<AqPipe, AqLink, Shared<AqPipe>>()
        .def_property_readonly("type", &AqPipe::type, "Pipe type")
        .def_property("length", &AqPipe::length, &AqPipe::setLength, "Length")
        .def_property("roughness", &AqPipe::roughness, &AqPipe::setRoughness,
                      "Roughness parameter, depend on head loss model")
        .def_property("loss_factor", &AqPipe::lossFactor, &AqPipe::setLossFactor,
                      "Minor loss factor")
        .def_property("leak_coefficient_1", &AqPipe::leakCoefficient1, &AqPipe::setLeakCoefficient1,
                      "Leakage coefficient 1")
        .def_property("leak_coefficient_2", &AqPipe::leakCoefficient2, &AqPipe::setLeakCoefficient2,
                      "Leakage coefficient 2")
        .def_property("bulk_coefficient", &AqPipe::bulkCoefficient, &AqPipe::setBulkCoefficient,
                      "Bulk reaction coefficient")
        .def_property("wall_coefficient", &AqPipe::wallCoefficient, &AqPipe::setWallCoefficient,
                      "Wall reaction coefficient")
        .def_property("mass_transfer_coefficient", &AqPipe::massTransferCoefficient,
                      &AqPipe::setMassTransferCoefficient, "Mass transfer coefficient");
}
