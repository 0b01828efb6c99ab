/*
 * Exposes the region base class to Python, with its type enumeration, its bound and node
 * membership, and demand distribution. Registration comes first and members follow, since the
 * members use bound and node-set classes that are registered separately. A region is described
 * twice, by its bound and by its nodes; a script that replaces one regenerates the other with
 * generate_nodes or generate_bound.
 */
#include <pybind11/pybind11.h>

#include "AqBound.h"
#include "AqElement.h"
#include "AqNode.h"
#include "AqNodeSet.h"
#include "AqRegion.h"
#include "Arguments.h"
#include "ElementBindings.h"
#include "RegionBindings.h"

namespace py = pybind11;
using AqNetwork::AqBound;
using AqNetwork::AqElement;
using AqNetwork::AqNodeSet;
using AqNetwork::AqRegion;

void bindings::declareRegion(py::module_& m) {
    // The element base must already be registered when this runs, because class_ looks its base up
    // at once. Region subclasses such as service_area depend on this line in the same way.
    py::class_<AqRegion, AqElement, Shared<AqRegion>> cls(m, "region");
    // The enumeration lives inside the class without exported values, so Python writes
    // region.region_type.VIRTUAL and not region.VIRTUAL.
    py::enum_<AqRegion::RegionType>(cls, "region_type", "Different types of region")
        .value("WATER_DISTRIBUTION", AqRegion::WATER_DISTRIBUTION, "Water Distribution Area, WDA)")
        .value("DISTRICT_METERING", AqRegion::DISTRICT_METERING, "District Metering Area, DMA")
        .value("PRESSURE_MANAGEMENT", AqRegion::PRESSURE_MANAGEMENT,
               "Pressure Management Area, PMA")
        .value("SERVICE", AqRegion::SERVICE, "Service Area, SA")
        .value("VIRTUAL", AqRegion::VIRTUAL, "Virtual District, VD");
}

void bindings::bindRegion(py::module_&) {
    auto cls = declared<AqRegion, AqElement, Shared<AqRegion>>();
    // No default arguments are declared in this chain, and a member pointer does not carry C++
    // defaults, so Python must pass every parameter, strict in generate_bound included. Assigning
    // to bound or nodes discards anything the setter returns, while set_bound and set_nodes pass
    // it back to the caller.
    cls.def_property_readonly("type", &AqRegion::type,
                              "Return the region's type (see region_type name)")
        .def("has", &AqRegion::has, "Check whether the region contains the node in its data")
        .def("can_have", &AqRegion::canHave, "Check whether the region can have a node by geometry")
        .def_property(
            "bound",
            // A new bound: the region's points, or none while they are out of date.
            [](const AqRegion& r) {
                // This starts out default-constructed, and it is what Python gets if getBound puts
                // nothing in it.
                AqBound out;
                // The outcome of the call is not examined, so reading the property does not report
                // a failure. A script that needs to know calls get_bound, which fills a bound
                // object the script passes in.
                r.getBound(out);
                // Returning by value makes pybind11 move the result into an object that Python
                // owns, so each read of the property creates another one.
                return out;
            },
            &AqRegion::setBound, "Bound field, a region is consist of bound and nodes")
        .def("get_bound", &AqRegion::getBound, "Get bound from region, fail if bound is empty")
        .def("set_bound", &AqRegion::setBound,
             "Set bound to region, make sure it can not contain intersection edges")
        .def("append_to_bound", &AqRegion::appendToBound,
             "Append a point to bound, which will add a new edge, make sure new edge can not "
             "intersect with existing edges. After override bound, call generate_node to find "
             "correct nodes")
        .def_property(
            "nodes",
            // A new set of the members' wrappers, or an empty one while they are out of date.
            [](const AqRegion& r) {
                AqNodeSet out;
                // As with the bound, the outcome is not examined here; get_nodes hands it to the
                // caller.
                r.getNodes(out);
                return out;
            },
            &AqRegion::setNodes,
            "Bound field, a region is consist of bound and nodes. When override nodes, please "
            "know what you are doing and keep geometry consistent, you can use can_have to check "
            "whether a node could be in a region by geometry. After override nodes, call "
            "generate_bound to calculate correct bound")
        .def("get_nodes", &AqRegion::getNodes, "Get nodes from region, fail if no node found")
        .def("set_nodes", &AqRegion::setNodes,
             "Set nodes to region, please know what you are doing and keep geometry consistent, "
             "you can use can_have to check whether a node could be in a region by geometry")
        .def("append_node", &AqRegion::appendNode,
             "Append node to region, please know what you are doing and keep geometry "
             "consistent, you can use can_have to check whether a node could be in a region by "
             "geometry")
        .def(
            "generate_bound",
            [](AqRegion& region, Flag strict) { return region.generateBound(strict); },
            "Generate bound automatically, if use strict mode, it will generate most-intensive "
            "bound, otherwise use typical convex hull algorithm")
        .def("generate_nodes", &AqRegion::generateNodes, "Generate nodes automatically")
        .def("override_distribute", &AqRegion::overrideDistribute,
             "Override distribution, it will clear all nodes' demand of region, and "
             "re-distribute by demand. Option parameter provide a chance to skip some nodes and "
             "preserve its demand")
        .def("additive_distribute", &AqRegion::additiveDistribute,
             "Additive distribution, it will add demand to original node demand. Option "
             "parameter provide a chance to skip some nodes and preserve its demand")
        .def_property("estimated_leakage", &AqRegion::estimatedLeakage,
                      &AqRegion::setEstimatedLeakage,
                      "Estimated leakage, help data store in Region");
}
