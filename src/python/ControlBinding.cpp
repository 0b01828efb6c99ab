/*
 * Makes network controls available to Python as a class derived from the element class. The class
 * and its three enumerations are registered first; the members are then added to that same object,
 * so that their signatures can name the Python types.
 */
#include <pybind11/pybind11.h>

#include "AqControl.h"
#include "AqLink.h"
#include "AqNetwork.h"
#include "AqNode.h"
#include "ElementBindings.h"

namespace py = pybind11;
using AqNetwork::AqControl;
using AqNetwork::AqElement;

// AqElement has to be registered before this runs, because pybind11 looks up a base class when the
// derived one is made. The final mark keeps Python code from subclassing control.
void bindings::declareControl(py::module_& m) {
    py::class_<AqControl, AqElement, Shared<AqControl>> cls(m, "control", py::is_final());
    py::enum_<AqControl::ControlType>(cls, "control_type",
                                      "Different types of simple(single statement) controls that "
                                      "can be applied to network elements.")
        .value("TANK_LEVEL", AqControl::TANK_LEVEL,
               "Act when tank level above or drops below a setpoint")
        .value("PRESSURE_LEVEL", AqControl::PRESSURE_LEVEL,
               "Act when pressure level above or drops below a setpoint")
        .value("ELAPSED_TIME", AqControl::ELAPSED_TIME,
               "Act at a prescribed elapsed amount of time")
        .value("TIME_OF_DAY", AqControl::TIME_OF_DAY, "Act at a particular time of day");
    py::enum_<AqControl::StatusType>(cls, "status_type",
                                     "Different types of link status if control a link")
        .value("CLOSED_STATUS", AqControl::CLOSED_STATUS, "Link is closed")
        .value("OPEN_STATUS", AqControl::OPEN_STATUS, "Link is open");
    py::enum_<AqControl::LevelType>(cls, "level_type",
                                    "Different types to cooperate with ControlType")
        .value("LOW_LEVEL", AqControl::LOW_LEVEL,
               "Act when tank or pressure drops below a setpoint")
        .value("HI_LEVEL", AqControl::HI_LEVEL, "Act when tank or pressure above a setpoint");
}

void bindings::bindControl(py::module_&) {
    // The base and holder named here repeat those of the declaration; the three must be kept the
    // same in both places.
    auto cls = declared<AqControl, AqElement, Shared<AqControl>>();
    cls.def_property_readonly(
           "type",
           [](const AqControl& control) {
               // The cast makes pybind11 hand out a control_type member, so Python can compare the
               // result with control_type.TANK_LEVEL and the others. Arguments of the methods
               // below have no names registered and are passed by position.
               return static_cast<AqControl::ControlType>(control.type());
           },
           "Return the control's type (see control_type enum)")
        .def("to_string", &AqControl::toString, "Produce a string representation of the control")
        .def_static("apply_pressure_controls", &AqControl::applyPressureControls,
                    "Apply all pressure controls to the pipe network, return true if status of "
                    "any link changes")
        .def("set_properties", &AqControl::setProperties, "Set the properties of a control")
        .def("time_to_active", &AqControl::timeToActive,
             "Find the time until the control is next activated")
        .def("apply", &AqControl::apply, "Check if the control's conditions are met");
}
