/*
 * Builds the Python class network, through which scripts add, delete, count and look up elements,
 * and the vector classes that carry lists. declareNetwork creates the empty class objects;
 * bindNetwork then passes one class handle through five helpers, each adding a group of methods.
 * Names cross as EngineText, so the engine works with raw bytes. Many methods share a Python name,
 * and pybind11 picks the overload by argument types, trying them in registration order. Lookups
 * and lists carry policies that tie the network's lifetime to what they return.
 */
#include <memory>
#include <string>
#include <vector>

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "AqControl.h"
#include "AqCurve.h"
#include "AqElement.h"
#include "AqLink.h"
#include "AqNetwork.h"
#include "AqNode.h"
#include "AqOptions.h"
#include "AqPattern.h"
#include "AqRegion.h"
#include "AqUnits.h"
#include "Bindings.h"
#include "EngineText.h"
#include "VectorBinding.h"

namespace py = pybind11;
using AqNetwork::AqControl;
using AqNetwork::AqCurve;
using AqNetwork::AqElement;
using AqNetwork::AqLink;
using AqNetwork::AqNode;
using AqNetwork::AqOptions;
using AqNetwork::AqPattern;
using AqNetwork::AqRegion;
using AqNetwork::AqUnits;
using Net = AqNetwork::AqNetwork;
using bindings::EngineText;

namespace {

// With this policy pybind11 neither copies nor deletes the returned object, and a newly made
// Python object for it keeps the network's Python object alive.
constexpr auto byReference = py::return_value_policy::reference_internal;

// The skipped nodes of the demand spreading: any iterable of node wrappers. The items are held
// until the spreading is done: an item of a generator may be the last reference to its node,
// and Python code run by the generator may free what the nodes before it belong to.
struct SkippedNodes {
    // Both vectors have the same length and order: held[i] is the Python object behind nodes[i].
    // The pointers may be used only while held exists.
    std::vector<py::object> held;
    std::vector<AqNode*> nodes;
};

// Runs the caller's iteration to its end before any demand is touched. An empty iterable gives two
// empty vectors, so no node is skipped; a node given twice is listed twice.
SkippedNodes nodesOf(const py::iterable& given) {
    SkippedNodes out;
    for (py::handle item : given) {
        // The test comes before the cast because casting None to AqNode* would give a null
        // pointer. None, like any other object that is not a node, raises TypeError here, and the
        // references collected so far are released.
        if (!py::isinstance<AqNode>(item))
            throw py::type_error("the skipped nodes must be node objects");
        // The loop's handle owns nothing and its item may vanish at the next step, so
        // reinterpret_borrow takes a reference of its own.
        out.held.push_back(py::reinterpret_borrow<py::object>(item));
        out.nodes.push_back(item.cast<AqNode*>());
    }
    // Moving the vectors out leaves the pointers valid, since they point at the node wrappers and
    // not into the vectors.
    return out;
}

// Takes the class handle by reference and adds to the one Python class. Each method expects the
// type enum of its own kind, so a link type given to add_node raises TypeError.
void bindAdding(py::class_<Net, std::shared_ptr<Net>>& cls) {
    cls.def("clear", &Net::clear, "Clears all elements from network")
        .def(
            "add_node",
            [](Net& n, AqNode::NodeType t, const EngineText& name) {
                // The bytes go to the engine as they are: a str ending in the surrogate U+DCE9 is
                // stored with a last byte of 0xE9, not with a UTF-8 sequence.
                return n.addNode(t, name.bytes);
            },
            "Add a node to network")
        .def(
            "add_link",
            [](Net& n, AqLink::LinkType t, const EngineText& name) {
                return n.addLink(t, name.bytes);
            },
            "Add a link to network, after adding a link, should set its from node and to node "
            "immediately")
        .def(
            "add_pattern",
            [](Net& n, AqPattern::PatternType t, const EngineText& name) {
                return n.addPattern(t, name.bytes);
            },
            "Add a pattern to network")
        .def(
            "add_curve",
            [](Net& n, AqCurve::CurveType t, const EngineText& name) {
                return n.addCurve(t, name.bytes);
            },
            "Add a curve to network")
        .def(
            "add_control",
            [](Net& n, AqControl::ControlType t, const EngineText& name) {
                return n.addControl(t, name.bytes);
            },
            "Add a control to network")
        .def(
            "add_region",
            [](Net& n, AqRegion::RegionType t, const EngineText& name) {
                return n.addRegion(t, name.bytes);
            },
            "Add a region to network");
}

// Starts with a space because it is appended directly to a finished sentence.
const char* const hardOwnerNote =
    " If there is any hard owner, will fail to delete, only remove all hard owners can delete "
    "successfully";

// The callers use c_str() on the temporary string. That holds because the temporary lives to the
// end of the full statement and pybind11 copies the docstring while def runs.
std::string withHardOwnerNote(const char* text) { return std::string(text) + hardOwnerNote; }

// Each delete method has three overloads, tried in the order name, index, wrapper. EngineText
// accepts nothing but str, so 5 falls through to the index form, and a wrapper or None falls
// through both to the last one. For patterns and curves the owner must be given as well; None
// reaches the engine as a null pointer.
void bindDeleting(py::class_<Net, std::shared_ptr<Net>>& cls) {
    using Name = const EngineText&;
    using Owner = const AqElement*;
    // By name: a name without element raises IndexError, as the lookups do.
    cls.def(
           "delete_node", [](Net& n, Name name) { return n.deleteNode(n.node(name.bytes)); },
           "Delete a node from network by name, it will remove connected link as well")
        .def(
            "delete_link", [](Net& n, Name name) { return n.deleteLink(n.link(name.bytes)); },
            "Delete a link from network by name")
        .def(
            "delete_pattern",
            [](Net& n, Name name, Owner owner) {
                // The name is resolved first, so an unknown one raises before deletePattern is
                // entered; the owner is handed on unchanged.
                return n.deletePattern(n.pattern(name.bytes), owner);
            },
            withHardOwnerNote("Delete a pattern from network by name.").c_str())
        .def(
            "delete_curve",
            [](Net& n, Name name, Owner owner) {
                return n.deleteCurve(n.curve(name.bytes), owner);
            },
            withHardOwnerNote("Delete a curve from network by name.").c_str())
        .def(
            "delete_control",
            [](Net& n, Name name) { return n.deleteControl(n.control(name.bytes)); },
            "Delete a simple control from network by name")
        .def(
            "delete_region", [](Net& n, Name name) { return n.deleteRegion(n.region(name.bytes)); },
            "Delete a region from network by name");
    // By index.
    cls.def(
           "delete_node", [](Net& n, int i) { return n.deleteNode(n.node(i)); },
           "Delete a node from network by index, it will remove connected link as well")
        .def(
            "delete_link", [](Net& n, int i) { return n.deleteLink(n.link(i)); },
            "Delete a link from network by index")
        .def(
            "delete_pattern",
            [](Net& n, int i, Owner owner) { return n.deletePattern(n.pattern(i), owner); },
            withHardOwnerNote("Delete a pattern from network by index.").c_str())
        .def(
            "delete_curve",
            [](Net& n, int i, Owner owner) { return n.deleteCurve(n.curve(i), owner); },
            withHardOwnerNote("Delete a curve from network by index.").c_str())
        .def(
            "delete_control", [](Net& n, int i) { return n.deleteControl(n.control(i)); },
            "Delete a simple control from network by index")
        .def(
            "delete_region", [](Net& n, int i) { return n.deleteRegion(n.region(i)); },
            "Delete a region from network by index");
    // By wrapper: None, a stale wrapper or one of another network gives false.
    cls.def("delete_node", &Net::deleteNode,
            "Delete the specified node from network, it will remove connected link as well")
        .def("delete_link", &Net::deleteLink, "Delete the specified link from network")
        .def("delete_pattern", &Net::deletePattern,
             withHardOwnerNote("Delete the specified pattern from network.").c_str())
        .def("delete_curve", &Net::deleteCurve,
             withHardOwnerNote("Delete the specified curve from network.").c_str())
        .def("delete_control", &Net::deleteControl,
             "Delete the specified simple control from network")
        .def("delete_region", &Net::deleteRegion, "Delete the specified region from network");
}

// The overloads differ only in the enum they take. Each bound enum is a Python class of its own,
// so a node type and a link type with the same number still reach different counters. A plain int
// converts to none of them and raises TypeError.
void bindCounting(py::class_<Net, std::shared_ptr<Net>>& cls) {
    cls.def(
           "count", [](const Net& n, AqElement::ElementType t) { return n.count(t); },
           "Number of specified element type in network")
        .def(
            "count", [](const Net& n, AqNode::NodeType t) { return n.countNodes(t); },
            "Number of specified node type in network")
        .def(
            "count", [](const Net& n, AqLink::LinkType t) { return n.countLinks(t); },
            "Number of specified link type in network")
        .def(
            "count", [](const Net& n, AqPattern::PatternType t) { return n.countPatterns(t); },
            "Number of specified pattern type in network")
        .def(
            "count", [](const Net& n, AqCurve::CurveType t) { return n.countCurves(t); },
            "Number of specified curve type in network")
        .def(
            "count", [](const Net& n, AqControl::ControlType t) { return n.countControls(t); },
            "Number of specified control type in network")
        .def(
            "count", [](const Net& n, AqRegion::RegionType t) { return n.countRegions(t); },
            "Number of specified region type in network");
    // Covers the same seven enums as count and is dispatched in the same way, so a new kind of
    // type needs an overload in both groups.
    cls.def(
           "indexes", [](const Net& n, AqElement::ElementType t) { return n.indexes(t); },
           "Indexes of specified element type")
        .def(
            "indexes", [](const Net& n, AqNode::NodeType t) { return n.nodeIndexes(t); },
            "Indexes of specified node type")
        .def(
            "indexes", [](const Net& n, AqLink::LinkType t) { return n.linkIndexes(t); },
            "Indexes of specified link type")
        .def(
            "indexes", [](const Net& n, AqPattern::PatternType t) { return n.patternIndexes(t); },
            "Indexes of specified pattern type")
        .def(
            "indexes", [](const Net& n, AqCurve::CurveType t) { return n.curveIndexes(t); },
            "Indexes of specified curve type")
        .def(
            "indexes", [](const Net& n, AqControl::ControlType t) { return n.controlIndexes(t); },
            "Indexes of specified control type")
        .def(
            "indexes", [](const Net& n, AqRegion::RegionType t) { return n.regionIndexes(t); },
            "Indexes of specified region type");
    cls.def(
        "index_of",
        [](const Net& n, AqElement::ElementType t, const EngineText& name) {
            // Indexes are unique only within one element type, so the type has to come with the
            // name, and the result is meaningful only together with that type.
            return n.indexOf(t, name.bytes);
        },
        "Retrieve element index by name");
}

// Each lookup takes a name or an index under one Python name: node("7") searches for the name 7,
// while node(7) uses the index. A str is never read as a number.
void bindLookups(py::class_<Net, std::shared_ptr<Net>>& cls) {
    using Name = const EngineText&;
    // The name forms are lambdas because EngineText has to be unwrapped to its bytes. The index
    // forms bind the engine method directly, where overload_cast with const_ picks the const int
    // version out of the overload set.
    cls.def(
           "node", [](const Net& n, Name name) { return n.node(name.bytes); },
           "Retrieve node by name", byReference)
        .def(
            "link", [](const Net& n, Name name) { return n.link(name.bytes); },
            "Retrieve link by name", byReference)
        .def(
            "pattern", [](const Net& n, Name name) { return n.pattern(name.bytes); },
            "Retrieve pattern by name", byReference)
        .def(
            "curve", [](const Net& n, Name name) { return n.curve(name.bytes); },
            "Retrieve curve by name", byReference)
        .def(
            "control", [](const Net& n, Name name) { return n.control(name.bytes); },
            "Retrieve control by name", byReference)
        .def(
            "region", [](const Net& n, Name name) { return n.region(name.bytes); },
            "Retrieve region by name", byReference)
        .def("node", py::overload_cast<int>(&Net::node, py::const_), "Retrieve node by index",
             byReference)
        .def("link", py::overload_cast<int>(&Net::link, py::const_), "Retrieve link by index",
             byReference)
        .def("pattern", py::overload_cast<int>(&Net::pattern, py::const_),
             "Retrieve pattern by index", byReference)
        .def("curve", py::overload_cast<int>(&Net::curve, py::const_), "Retrieve curve by index",
             byReference)
        .def("control", py::overload_cast<int>(&Net::control, py::const_),
             "Retrieve control by index", byReference)
        .def("region", py::overload_cast<int>(&Net::region, py::const_), "Retrieve region by index",
             byReference);

    // The lists are copies; each keeps the network alive.
    const auto keep = py::keep_alive<0, 1>();
    // In keep_alive<0, 1>, 0 is the returned list and 1 the network. The policy is given to
    // cpp_function because pybind11 does not apply a keep_alive passed to the property itself. As
    // copies, the lists do not follow later changes: a node added afterwards is missing from a
    // list fetched before.
    cls.def_property_readonly("nodes", py::cpp_function(&Net::nodes, keep),
                              "Get all nodes from network")
        .def_property_readonly("links", py::cpp_function(&Net::links, keep),
                               "Get all links from network")
        .def_property_readonly("patterns", py::cpp_function(&Net::patterns, keep),
                               "Get all patterns from network")
        .def_property_readonly("curves", py::cpp_function(&Net::curves, keep),
                               "Get all curves from network")
        .def_property_readonly("controls", py::cpp_function(&Net::controls, keep),
                               "Get all controls from network")
        .def_property_readonly("regions", py::cpp_function(&Net::regions, keep),
                               "Get all regions from network");
}

// Overloads of option are told apart by the enum class of their argument, as with count.
void bindOptionsAndResults(py::class_<Net, std::shared_ptr<Net>>& cls) {
    // A ready-made cpp_function does not get the reference_internal default that a plain getter
    // would, so the policy is spelled out. It lets scripts work on the network's own options
    // object instead of a copy.
    cls.def_property_readonly("options", py::cpp_function(&Net::options, byReference),
                              "Get options object from network")
        .def("option", py::overload_cast<AqOptions::IndexOption>(&Net::option, py::const_),
             "Retrieve index option")
        .def("option", py::overload_cast<AqOptions::ValueOption>(&Net::option, py::const_),
             "Retrieve value option")
        .def("option", py::overload_cast<AqOptions::TimeOption>(&Net::option, py::const_),
             "Retrieve time option")
        .def(
            "option",
            [](const Net& n, AqOptions::StringOption o) {
                // An option text may hold bytes that are not UTF-8; wrapping it as EngineText
                // keeps the conversion to str from failing on them.
                return bindings::engineText(n.option(o));
            },
            "Retrieve string option")
        .def(
            "ucf", [](const Net& n, AqUnits::Quantity q) { return n.ucf(q); },
            "Retrieve unit convert factor")
        .def(
            "get_units", [](const Net& n, AqUnits::Quantity q) { return n.getUnits(q); },
            "Get string to represent the unit")
        .def("load_snapshot", &Net::loadSnapshot,
             "Load a specific snapshot, so can access the computed parameter at that time")
        .def(
            "override_distribute",
            [](Net& n, double total, const py::iterable& skipped) {
                // The network is checked again once the iteration's Python code has run.
                const SkippedNodes nodes = nodesOf(skipped);
                // The local named nodes is destroyed only after the call has returned, which keeps
                // the skipped wrappers alive throughout. If the iteration raises, the engine has
                // not been called and no demand has changed. The argument has no default, so
                // scripts pass an empty list to skip nothing.
                return n.overrideDistribute(total, nodes.nodes);
            },
            "Override distribution, it will clear all nodes' demand of region, and "
            "re-distribute by demand. Option parameter provide a chance to skip some nodes and "
            "preserve its demand")
        .def(
            "additive_distribute",
            [](Net& n, double total, const py::iterable& skipped) {
                const SkippedNodes nodes = nodesOf(skipped);
                // Follows the same order as above: collect and hold the nodes first, then spread
                // the total.
                return n.additiveDistribute(total, nodes.nodes);
            },
            "Additive distribution, it will add demand to original node demand. Option "
            "parameter provide a chance to skip some nodes and preserve its demand")
        // New lists; their entries keep the network alive.
        .def("find_trees", &Net::findTrees, "Find sub tree for network simplification",
             py::keep_alive<0, 1>())
        .def("find_chains", &Net::findChains, "Find node chain for network simplification",
             py::keep_alive<0, 1>());
}

} // namespace

// Runs before declareElementClasses, so node, link and the rest are not yet known to pybind11
// here. That is why nothing but class objects may be made at this point; signatures that name
// elements wait for bindNetwork.
void bindings::declareNetwork(py::module_& m) {
    // The shared_ptr holder has to be the same here, in bindNetwork and in the helpers' parameter
    // types, as it is part of the class_ type.
    py::class_<Net, std::shared_ptr<Net>>(m, "network");
    declareVector<int32_t>(m, "int_vector");
    declareVector<AqNode*>(m, "node_vector");
    declareVector<AqLink*>(m, "link_vector");
    declareVector<AqPattern*>(m, "pattern_vector");
    declareVector<AqCurve*>(m, "curve_vector");
    declareVector<AqControl*>(m, "control_vector");
    declareVector<AqRegion*>(m, "region_vector");
}

void bindings::bindNetwork(py::module_&) {
    // Python obtains the network only from its project; it has no constructor.
    auto cls = declared<Net, std::shared_ptr<Net>>();
    // No method name is used by two helpers, so their order does not affect overload choice; the
    // order inside a helper does.
    bindAdding(cls);
    bindDeleting(cls);
    bindCounting(cls);
    bindLookups(cls);
    bindOptionsAndResults(cls);

    // These seven element types must match the vectors declared in declareNetwork; one declared
    // but not bound here would reach Python as a class without its members.
    bindVector<int32_t>();
    bindVector<AqNode*>();
    bindVector<AqLink*>();
    bindVector<AqPattern*>();
    bindVector<AqCurve*>();
    bindVector<AqControl*>();
    bindVector<AqRegion*>();
}
