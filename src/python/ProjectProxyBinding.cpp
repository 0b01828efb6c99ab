#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "AqNetwork.h"
#include "AqProjectProxy.h"
#include "Bindings.h"
#include "ProjectOperations.h"

namespace py = pybind11;
using AqNetwork::AqProjectProxy;

void bindings::bindProjectProxy(py::module_& m) {
    py::class_<AqProjectProxy> cls(m, "project_proxy");
    cls.def(py::init<>())
        .def(py::init<std::uintptr_t>())
        .def("set_real_object", &AqProjectProxy::setRealObject)
        .def("get_real_object", &AqProjectProxy::getRealObject)
        .def("network", &AqProjectProxy::network, networkDoc());
    defineProjectOperations<AqProjectProxy>(cls);
    defineClockProperties<AqProjectProxy>(cls);
}
