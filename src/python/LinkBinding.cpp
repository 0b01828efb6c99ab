/*
 * Gives Python the class link, the base for the kinds of link, with its two enums. declareLink
 * creates the class and the enums, and bindLink adds the properties. Both end nodes are written
 * through setEnd, which turns None away before the engine's setter runs.
 */
#include <pybind11/pybind11.h>

#include "AqLink.h"
#include "AqNode.h"
#include "Arguments.h"
#include "ElementBindings.h"

namespace py = pybind11;
using AqNetwork::AqElement;
using AqNetwork::AqLink;
using AqNetwork::AqNode;

namespace {

// A link always has both ends, so None cannot be one.
void setEnd(AqLink& link, AqNode* node, void (AqLink::*set)(AqNode*), const char* end) {
    // pybind11 converts None to a null pointer for a pointer parameter, so the test has to be made
    // here. Assigning None to from_node raises ValueError with "a link's from_node must be a node,
    // not None", and the link keeps its old end.
    if (!node) throw py::value_error(std::string("a link's ") + end + " must be a node, not None");
    (link.*set)(node);
}

} // namespace

void bindings::declareLink(py::module_& m) {
    py::class_<AqLink, AqElement, Shared<AqLink>> cls(m, "link");
    // Both enums live inside the class, as link.link_type and link.link_status, and exist before
    // any property that takes or returns them is bound.
    py::enum_<AqLink::LinkType>(cls, "link_type", "Different types of link")
        .value("PIPE", AqLink::PIPE, "Pipe")
        .value("PUMP", AqLink::PUMP, "Pump")
        .value("VALVE", AqLink::VALVE, "Valve");
    py::enum_<AqLink::LinkStatus>(cls, "link_status", "Different status of link")
        .value("LINK_CLOSED", AqLink::LINK_CLOSED, "Link is closed")
        .value("LINK_OPEN", AqLink::LINK_OPEN, "Link is open")
        .value("VALVE_ACTIVE", AqLink::VALVE_ACTIVE, "Valve is active, only if the link is valve")
        .value("TEMP_CLOSED", AqLink::TEMP_CLOSED, "Link is closed temporarily");
}

void bindings::bindLink(py::module_&) {
    constexpr auto byReference = py::return_value_policy::reference_internal;
    auto cls = declared<AqLink, AqElement, Shared<AqLink>>();
    // Properties bound as readonly have no setter, so assigning to flow or quality from Python
    // raises AttributeError.
    cls.def_property_readonly("type", &AqLink::type, "Return the link's type (see link_type enum)")
        .def_property(
            "report_flag", &AqLink::reportFlag,
            [](AqLink& link, Flag flag) { link.setReportFlag(flag); },
            "True if results are reported")
        .def_property(
            "from_node", &AqLink::fromNode,
            [](AqLink& link, AqNode* node) {
                // The setter goes along as a member pointer, so both ends share one check; the
                // text is used only in the error message.
                setEnd(link, node, &AqLink::setFromNode, "from_node");
            },
            byReference, "Start node")
        .def_property(
            "to_node", &AqLink::toNode,
            [](AqLink& link, AqNode* node) { setEnd(link, node, &AqLink::setToNode, "to_node"); },
            byReference, "End node")
        .def_property("init_status", &AqLink::initStatus, &AqLink::setInitStatus,
                      "Initial Open/Closed status")
        .def_property("diameter", &AqLink::diameter, &AqLink::setDiameter, "Diameter")
        .def_property("loss_coefficient", &AqLink::lossCoefficient, &AqLink::setLossCoefficient,
                      "Minor head loss coefficient")
        .def_property("status", &AqLink::status, &AqLink::setStatus, "Current Open/Closed status")
        .def_property_readonly("flow", &AqLink::flow, "Flow rate")
        .def_property_readonly("leakage", &AqLink::leakage, "Leakage rate")
        .def_property_readonly("headLoss", &AqLink::headLoss, "Head loss")
        .def_property_readonly("quality", &AqLink::quality, "Average quality concentration");
}
