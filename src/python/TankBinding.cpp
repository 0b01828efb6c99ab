/*
 * Exposes tanks to Python as a subclass of node, along with the enumeration of mixing models. The
 * design values can be written, while computed and previous-period values are read-only.
 * Registration of the class and enumeration comes before the members are added.
 */
#include <pybind11/pybind11.h>

#include "AqCurve.h"
#include "AqTank.h"
#include "ElementBindings.h"

namespace py = pybind11;
using AqNetwork::AqNode;
using AqNetwork::AqTank;

void bindings::declareTank(py::module_& m) {
    py::class_<AqTank, AqNode, Shared<AqTank>> cls(m, "tank");
    // The enumeration is nested in the class, and export_values also copies its members there, so
    // tank.MIX1 and tank.mixing_model_type.MIX1 are the same value. Dropping the export would
    // break scripts that use the short form.
    py::enum_<AqTank::MixingModel>(
        cls, "mixing_model_type", "The model used to compute mixing behavior within a storage tank")
        .value("MIX1", AqTank::MIX1, "Completely mixed model")
        .value("MIX2", AqTank::MIX2, "Two compartment model")
        .value("FIFO", AqTank::FIFO, "First in, first out model")
        .value("LIFO", AqTank::LIFO, "Last in, first out model")
        .export_values();
}

void bindings::bindTank(py::module_&) {
    auto cls = declared<AqTank, AqNode, Shared<AqTank>>();
    // Only volume_curve names a return policy, as it returns an object and not a number: Python
    // gets a reference to the curve, and the tank's Python object stays alive with it. Note the
    // spelling max_Volume, which differs in case from min_volume and is part of the Python
    // interface.
    cls.def_property_readonly("type", &AqTank::type, "Tank type")
        .def_property("init_head", &AqTank::initHead, &AqTank::setInitHead,
                      "Initial water elevation")
        .def_property("min_head", &AqTank::minHead, &AqTank::setMinHead, "Minimum water elevation")
        .def_property("max_head", &AqTank::maxHead, &AqTank::setMaxHead, "Maximum water elevation")
        .def_property("diameter", &AqTank::diameter, &AqTank::setDiameter, "Nominal diameter")
        .def_property("min_volume", &AqTank::minVolume, &AqTank::setMinVolume, "Minimum volume")
        .def_property("bulk_coefficient", &AqTank::bulkCoefficient, &AqTank::setBulkCoefficient,
                      "Water quality reaction coefficient per day")
        .def_property("volume_curve", &AqTank::volumeCurve, &AqTank::setVolumeCurve,
                      py::return_value_policy::reference_internal, "Volume v. water depth curve")
        .def_property("mixing_model", &AqTank::mixingModel, &AqTank::setMixingModel,
                      "Mixing model used, see MixingModel enum")
        .def_property("mixing_fraction", &AqTank::mixingFraction, &AqTank::setMixingFraction,
                      "Mixing zone extent for MIX2 model")
        .def_property_readonly("max_Volume", &AqTank::maxVolume, "Maximum volume")
        .def_property_readonly("volume", &AqTank::volume, "Current volume")
        .def_property_readonly("area", &AqTank::area, "Current surface area")
        .def_property_readonly("past_head", &AqTank::pastHead,
                               "Water elev. in previous time period")
        .def_property_readonly("past_volume", &AqTank::pastVolume, "Volume in previous time period")
        .def_property_readonly("past_outflow", &AqTank::pastOutflow,
                               "Outflow in previous time period");
}
