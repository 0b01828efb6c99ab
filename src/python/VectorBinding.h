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
#include "Arguments.h"

namespace bindings {

// Whether Python may append to a list class: lists of search results have no push_back.
enum class PushBack { WITH, WITHOUT };

// An iterator over the entries `range` holds now, taken in one go, so that changes to the
// range while Python walks it cannot be read half-done. Wrapper pointers come out as references
// that keep `owner` (the Python object of the range) alive; other entries come out as copies.
template <typename Range>
pybind11::iterator iterateSnapshot(pybind11::handle owner, const Range& range) {
    namespace py = pybind11;
    using Entry = std::decay_t<decltype(*range.begin())>;
    py::tuple entries(range.size());
    std::size_t i = 0;
    for (const Entry& entry : range) {
        if constexpr (std::is_pointer<Entry>::value)
            entries[i++] = py::cast(entry, py::return_value_policy::reference_internal, owner);
        else
            entries[i++] = py::cast(entry);
    }
    return py::iter(entries);
}

// Declares AqVector<Entry> as the Python class `name`; bindVector then defines its members.
template <typename Entry> void declareVector(pybind11::handle scope, const char* name) {
    pybind11::class_<AqNetwork::AqVector<Entry>>(scope, name);
}

// Defines the members of the Python class declared for AqVector<Entry>. Entry is a plain number,
// a wrapper pointer (returned by reference, keeping the list alive), a shared pointer to a result
// object (which Python then co-owns) or a small value such as a tree node handle (copied out).
// `append`, when given, is what push_back does in place of a plain append.
template <typename Entry>
pybind11::class_<AqNetwork::AqVector<Entry>> bindVector(PushBack pushBack = PushBack::WITH,
                                                        void (*append)(AqNetwork::AqVector<Entry>&,
                                                                       Entry) = nullptr) {
    namespace py = pybind11;
    using List = AqNetwork::AqVector<Entry>;
    constexpr bool isPointer = std::is_pointer<Entry>::value;
    // Wrappers are looked after by the list they come from, which keeps their network alive.
    constexpr py::return_value_policy policy = isPointer
                                                   ? py::return_value_policy::reference_internal
                                                   : py::return_value_policy::automatic;

    py::class_<List> cls = declared<List>();
    cls.def(py::init<>());
    if (pushBack == PushBack::WITH) {
        if constexpr (isPointer) {
            // A pushed wrapper stays alive with the list, and so does the network that owns it.
            if (append)
                cls.def("push_back", append, py::keep_alive<1, 2>());
            else
                cls.def("push_back", &List::pushBack, py::keep_alive<1, 2>());
        } else {
            cls.def("push_back", &List::pushBack);
        }
    }
    auto at = [](const List& list, ListPosition position) -> const Entry& {
        return list.at(position.value);
    };
    // A walk yields what the list held when it began, taken in one go: a push_back during the
    // walk may move the list's storage, which an iterator into it would then read after it was
    // freed. Reading a period's results this way also costs one call into the module instead of
    // one per result.
    auto iterate = [](py::object self) { return iterateSnapshot(self, self.cast<const List&>()); };
    if constexpr (isPointer) {
        cls.def("front", &List::front, policy)
            .def("back", &List::back, policy)
            .def("at", at, policy);
    } else {
        // Numbers are copies; shared results look after themselves: each keeps what it reads
        // from valid, and says so once its run or project is gone.
        cls.def("front", &List::front).def("back", &List::back).def("at", at);
    }
    cls.def("__len__", &List::size).def("__iter__", iterate);
    return cls;
}

} // namespace bindings
