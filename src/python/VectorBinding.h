// The Python list classes: every one has the same seven members over an AqVector. Entries that
// are wrappers come back as references to the owner's objects; the list object stays alive while
// Python holds an entry taken from it (directly or through an iterator).
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <typeinfo>

#include <pybind11/pybind11.h>

#include "AqDemand.h"
#include "AqElement.h"
#include "AqNetwork.h"
#include "AqVector.h"
#include "Arguments.h"

namespace bindings {

// The network object that owns a wrapper (for a demand, its junction's wrapper); null for none.
inline const AqNetwork::AqNetwork* owningNetworkOf(const AqNetwork::AqElement* entry) {
    return entry ? entry->network() : nullptr;
}
inline const AqNetwork::AqNetwork* owningNetworkOf(const AqNetwork::AqDemand* entry) {
    return entry ? owningNetworkOf(entry->junction()) : nullptr;
}

// The Python object that Python holds for `object`, or none.
template <typename T> pybind11::handle pythonObjectOf(const T* object) {
    namespace py = pybind11;
    if (!object) return py::handle();
    return py::detail::get_object_handle(object, py::detail::get_type_info(typeid(T)));
}

// What a list or set that took in a wrapper from Python keeps alive besides the wrapper itself
// (which the C++ list holds): the Python object of the wrapper's network, which keeps its
// project open, as the wrapper's own Python object would. Holding the wrapper's Python object
// instead would tie a list to an entry that was read from the list, which keeps the list alive
// in turn: the garbage collector does not see keep-alive links, so the two, and the project
// with its scratch file, would never go.
template <typename Container, typename Entry>
void keepNetworkObjectAlive(const Container& container, Entry entry) {
    namespace py = pybind11;
    py::handle holder = pythonObjectOf(&container);
    py::handle network = pythonObjectOf(owningNetworkOf(entry));
    if (!holder || !network) return;
    // One link is enough however often the list takes in wrappers of this network.
    auto& patients = py::detail::get_internals().patients;
    auto found = patients.find(holder.ptr());
    if (found != patients.end() &&
        std::find(found->second.begin(), found->second.end(), network.ptr()) != found->second.end())
        return;
    py::detail::keep_alive_impl(holder, network);
}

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
            // A pushed wrapper stays alive with the list, and so do its network and project.
            cls.def("push_back", [append](List& list, Entry entry) {
                if (append)
                    append(list, entry);
                else
                    list.pushBack(entry);
                keepNetworkObjectAlive(list, entry);
            });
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
