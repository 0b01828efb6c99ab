#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "AqNode.h"
#include "AqTreeNode.h"
#include "Arguments.h"
#include "Bindings.h"
#include "VectorBinding.h"

namespace py = pybind11;
using AqNetwork::AqTreeNode;
using bindings::Flag;

// Python gets tree nodes only from find_trees, parent and children: it cannot make one from an
// address, so the class has no constructor.
void bindings::declareTreeNode(py::module_& m) { py::class_<AqTreeNode>(m, "tree_node"); }

void bindings::bindTreeNode(py::module_&) {
    declared<AqTreeNode>()
        .def_property_readonly(
            "node",
            py::cpp_function(&AqTreeNode::node, py::return_value_policy::reference_internal),
            "Get model node of current tree node")
        // None at a root.
        .def_property_readonly("parent", &AqTreeNode::parent, "Get parent of current tree node")
        .def(
            "children", [](const AqTreeNode& node, Flag all) { return node.children(all); },
            "Get children of current tree node");
}

void bindings::declareTreeNodeVector(py::module_& m) {
    declareVector<AqTreeNode>(m, "tree_node_vector");
}

void bindings::bindTreeNodeVector(py::module_&) { bindVector<AqTreeNode>(PushBack::WITHOUT); }
