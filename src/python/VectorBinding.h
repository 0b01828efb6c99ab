// The Python list classes: every one has the same seven members over an AqVector. Entries that
// are wrappers come back as references to the owner's objects; the list object stays alive while
// Python holds an entry taken from it (directly or through an iterator).
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <type_traits>

#include <pybind11/pybind11.h>

#include "AqVector.h"

namespace bindings {

// Binds AqVector<Entry> as the Python class `name`. Entry is a plain number, a wrapper pointer
// (returned by reference, keeping the list alive) or a shared pointer to a result object (which
// Python then co-owns).
template <typename Entry>
pybind11::class_<AqNetwork::AqVector<Entry>> bindVector(pybind11::handle scope, const char* name) {
    namespace py = pybind11;
    using List = AqNetwork::AqVector<Entry>;
    constexpr bool isPointer = std::is_pointer<Entry>::value;
    // Pointers are looked after by the list they come from; shared results look after themselves.
    constexpr py::return_value_policy policy = isPointer
                                                   ? py::return_value_policy::reference_internal
                                                   : py::return_value_policy::automatic;

    py::class_<List> cls(scope, name);
    cls.def(py::init<>());
    if constexpr (isPointer) {
        // A pushed wrapper stays alive with the list, and so does the network that owns it.
        cls.def("push_back", &List::pushBack, py::keep_alive<1, 2>());
    } else {
        cls.def("push_back", &List::pushBack);
    }
    // keep_alive on top of the policy: for shared results the policy alone would not tie the
    // entry to the list, and through it to the snapshot and its project.
    cls.def("front", &List::front, policy, py::keep_alive<0, 1>())
        .def("back", &List::back, policy, py::keep_alive<0, 1>())
        .def(
            "at",
            [](const List& list, long long position) -> const Entry& {
                if (position < 0) throw std::out_of_range("invalid vector<T> subscript");
                return list.at(static_cast<std::size_t>(position));
            },
            policy, py::keep_alive<0, 1>())
        .def("__len__", &List::size)
        .def(
            "__iter__",
            [](const List& list) {
                return py::make_iterator<policy>(list.begin(), list.end(), py::keep_alive<0, 1>());
            },
            py::keep_alive<0, 1>());
    return cls;
}

} // namespace bindings
