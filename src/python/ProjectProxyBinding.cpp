/*
 * Exposes AqProjectProxy to Python in two steps: one function registers the class, and a later one
 * adds the constructors and methods to that same class. Project operations and clock properties
 * come from templates instantiated for this type.
 */
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <memory>

#include "AqNetwork.h"
#include "AqProjectProxy.h"
#include "Bindings.h"
#include "ProjectOperations.h"

namespace py = pybind11;
using AqNetwork::AqProjectProxy;

void bindings::declareProjectProxy(py::module_& m) {
    py::class_<AqProjectProxy>(m, "project_proxy");
}

void bindings::bindProjectProxy(py::module_&) {
    auto cls = declared<AqProjectProxy>();
    // The proxy's runs warn of unbalanced times as a project's do, whoever made the project.
    cls.def(py::init([] {
           // The handler is set before Python receives the proxy, so no run can start without it.
           auto proxy = std::make_unique<AqProjectProxy>();
           proxy->setUnbalancedHandler(warnUnbalanced);
           return proxy;
       }))
        .def(py::init([](std::uintptr_t address) {
            // The unsigned parameter makes pybind11 refuse a negative integer before this body
            // runs.
            auto proxy = std::make_unique<AqProjectProxy>(address);
            proxy->setUnbalancedHandler(warnUnbalanced);
            return proxy;
        }))
        .def("set_real_object", &AqProjectProxy::setRealObject)
        .def("get_real_object", &AqProjectProxy::getRealObject)
        .def("network", &AqProjectProxy::network, networkDoc());
    defineProjectOperations<AqProjectProxy>(cls);
    defineClockProperties<AqProjectProxy>(cls);
}
