/*
 * Gives Python the base class element, with the name and index that derived wrappers inherit. The
 * class and its enum are created in declareElement, the properties in bindElement.
 */
#include <pybind11/pybind11.h>

#include "AqElement.h"
#include "ElementBindings.h"
#include "EngineText.h"

namespace py = pybind11;
using AqNetwork::AqElement;

void bindings::declareElement(py::module_& m) {
    py::class_<AqElement, Shared<AqElement>> cls(m, "element");
    // The enum is scoped to the class, so scripts write element.element_type.NODE. It is created
    // in the declare step so that signatures bound later can name it.
    py::enum_<AqElement::ElementType>(cls, "element_type",
                                      "Different types that a network element can represent")
        .value("NODE", AqElement::NODE, "Represent node")
        .value("LINK", AqElement::LINK, "Represent link")
        .value("PATTERN", AqElement::PATTERN, "Represent pattern")
        .value("CURVE", AqElement::CURVE, "Represent curve")
        .value("CONTROL", AqElement::CONTROL, "Represent control")
        .value("REGION", AqElement::REGION, "Represent region");
}

void bindings::bindElement(py::module_&) {
    auto cls = declared<AqElement, Shared<AqElement>>();
    // The name passes through EngineText both ways: a Latin-1 byte 0xE9 reads as the surrogate
    // U+DCE9 and is written back as 0xE9.
    cls.def_property(
           "name", [](const AqElement& e) { return bindings::engineText(e.name()); },
           [](AqElement& e, const bindings::EngineText& name) { e.setName(name.bytes); },
           "Element name, not unique key")
        .def_property("index", &AqElement::index, &AqElement::setIndex,
                      "Element index, unique key for each "
                      "type(NODE/LINK/PATTERN/CURVE/CONTROL/REGION)");
}
