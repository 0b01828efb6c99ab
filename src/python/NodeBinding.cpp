/*
 * Builds the Python class `node` in two steps. declareNode registers the type and its nested enum,
 * and bindNode later picks the same type up through `declared` and adds the properties. pybind11
 * writes a method's signature when the method is defined and uses Python names only for types
 * registered by then, so declaring comes first.
 */
#include <pybind11/pybind11.h>

#include "AqLink.h"
#include "AqNode.h"
#include "AqVector.h"
#include "Arguments.h"
#include "ElementBindings.h"

namespace py = pybind11;
using AqNetwork::AqElement;
using AqNetwork::AqLink;
using AqNetwork::AqNode;
using bindings::Flag;

// AqElement must already be registered, because pybind11 refuses a class whose base type it does
// not know.
void bindings::declareNode(py::module_& m) {
    py::class_<AqNode, AqElement, Shared<AqNode>> cls(m, "node");
    // There is no export_values here, so a member is written node.node_type.TANK and is not copied
    // onto `node` itself.
    py::enum_<AqNode::NodeType>(cls, "node_type", "Different types of node")
        .value("JUNCTION", AqNode::JUNCTION, "Junction")
        .value("TANK", AqNode::TANK, "Tank")
        .value("RESERVOIR", AqNode::RESERVOIR, "Reservoir");
}

void bindings::bindNode(py::module_&) {
    // The base and the Shared holder repeat those given in declareNode; a change to one list has
    // to be made in both.
    auto cls = declared<AqNode, AqElement, Shared<AqNode>>();
    cls.def_property_readonly("type", &AqNode::type, "Return the node's type (see node_type enum)")
        .def_property(
            "report_flag", &AqNode::reportFlag,
            [](AqNode& node, Flag flag) { node.setReportFlag(flag); },
            "True if results are reported")
        .def_property("elevation", &AqNode::elevation, &AqNode::setElevation, "Elevation")
        .def_property("x", &AqNode::x, &AqNode::setX, "X-coordinate")
        .def_property("y", &AqNode::y, &AqNode::setY, "Y-coordinate")
        .def_property("init_quality", &AqNode::initQuality, &AqNode::setInitQuality,
                      "Initial water quality concentration")
        .def_property(
            "fixed_grade", &AqNode::fixedGrade,
            [](AqNode& node, Flag flag) { node.setFixedGrade(flag); }, "Fixed grade status")
        .def_property_readonly("head", &AqNode::head, "Hydraulic head")
        .def_property_readonly("full_demand", &AqNode::fullDemand, "Full demand required")
        .def_property_readonly("actual_demand", &AqNode::actualDemand, "Actual demand delivered")
        .def_property_readonly("outflow", &AqNode::outflow,
                               "Total out flow = demand + emitter + leakage flow")
        .def_property_readonly("quality", &AqNode::quality, "Water quality concentration")
        // A new list of the network's own link objects; it keeps the node, and so the network,
        // alive.
        .def_property_readonly("adjacent_links",
                               py::cpp_function(
                                   [](const AqNode& node) {
                                       // The vector is returned by value, so Python owns the list.
                                       // keep_alive sits on an explicit cpp_function because
                                       // pybind11 does not apply a call policy handed to
                                       // def_property_readonly next to a plain getter.
                                       return AqNetwork::AqVector<AqLink*>(node.adjacentLinks(),
                                                                           nullptr);
                                   },
                                   py::keep_alive<0, 1>()),
                               "Get links connected to this node");
}
