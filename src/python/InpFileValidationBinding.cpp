// `validate_inp_file` and its result class `string_vector`. Texts cross into Python decoded as
// UTF-8 with the "surrogateescape" handler, so a message that quotes a name in another
// encoding is still readable and turns back into the same bytes.
#include <cerrno>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <system_error>

#include <pybind11/pybind11.h>

#include "AqInpFileValidation.h"
#include "Arguments.h"
#include "Bindings.h"
#include "EngineText.h"

namespace py = pybind11;

namespace {

using AqNetwork::AqStringVector;

using bindings::EngineText;
using bindings::ListPosition;

py::object decoded(const std::string& text) { return py::cast(bindings::engineText(text)); }

// A path is taken as Python's own file functions take it: None is a TypeError, a path holding
// a NUL character a ValueError, and a file that cannot be read an OSError of the matching kind
// (FileNotFoundError, PermissionError, IsADirectoryError) that names the path.
AqStringVector validateInpFile(const py::object& path) {
    PyObject* converted = nullptr;
    if (!PyUnicode_FSConverter(path.ptr(), &converted)) throw py::error_already_set();
    const std::string bytes = py::reinterpret_steal<py::bytes>(converted);
    try {
        return AqNetwork::validateInpFile(bytes);
    } catch (const std::system_error& failure) {
        errno = failure.code().value();
        PyErr_SetFromErrnoWithFilenameObject(PyExc_OSError, path.ptr());
        throw py::error_already_set();
    }
}

} // namespace

namespace bindings {

void declareInpFileValidation(py::module_& m) { py::class_<AqStringVector>(m, "string_vector"); }

void bindInpFileValidation(py::module_& m) {
    m.def("validate_inp_file", &validateInpFile);

    auto cls = declared<AqStringVector>();
    cls.def(py::init<>())
        .def("push_back",
             [](AqStringVector& list, const EngineText& text) { list.pushBack(text.bytes); })
        .def("front", [](const AqStringVector& list) { return decoded(list.front()); })
        .def("back", [](const AqStringVector& list) { return decoded(list.back()); })
        .def("at", [](const AqStringVector& list,
                      ListPosition position) { return decoded(list.at(position.value)); })
        .def("__len__", &AqStringVector::size)
        .def("__iter__", [](const AqStringVector& list) {
            // The texts are handed over in one go, as a tuple that the iterator walks.
            py::tuple entries(list.size());
            for (std::size_t i = 0; i < list.size(); ++i) entries[i] = decoded(list.entries()[i]);
            return py::iter(entries);
        });
}

} // namespace bindings
