// Arguments that Python hands over more loosely than the engine may take them: a file name
// holding a NUL character (which the system would cut there, opening another file), None for a
// yes-or-no flag (which would pass as False), and a list position past what a 64-bit integer
// holds (which is simply a position past the end).
#pragma once

#include <cstddef>
#include <cstring>
#include <limits>
#include <string>

#include <pybind11/pybind11.h>

namespace bindings {

// A file name as the system will see it; a name that holds a NUL raises ValueError before
// anything is opened, as Python's own file functions do.
inline const std::string& pathArgument(const std::string& name) {
    if (name.find('\0') != std::string::npos) throw pybind11::value_error("embedded null byte");
    return name;
}

// A flag that must be given: True, False or anything Python takes as a truth value, but not
// None (TypeError).
struct Flag {
    bool value = false;
    operator bool() const { return value; }
};

// A position in a list; one outside what a 64-bit integer holds is past either end.
struct ListPosition {
    static constexpr std::size_t PAST_THE_END = std::numeric_limits<std::size_t>::max();
    std::size_t value = 0; // PAST_THE_END for a negative position or one too large to hold
};

} // namespace bindings

namespace pybind11::detail {

template <> struct type_caster<bindings::Flag> {
    PYBIND11_TYPE_CASTER(bindings::Flag, const_name("bool"));

    bool load(handle source, bool convert) {
        if (!source || source.is_none()) return false;
        type_caster<bool> plain;
        if (!plain.load(source, convert)) return false;
        value.value = static_cast<bool>(plain);
        return true;
    }

    static handle cast(bindings::Flag flag, return_value_policy policy, handle parent) {
        return type_caster<bool>::cast(flag.value, policy, parent);
    }
};

template <> struct type_caster<bindings::ListPosition> {
    PYBIND11_TYPE_CASTER(bindings::ListPosition, const_name("int"));

    // Anything that is an integer to Python (int, bool, a numpy integer); not a float.
    bool load(handle source, bool) {
        if (!source || PyFloat_Check(source.ptr())) return false;
        object index = reinterpret_steal<object>(PyNumber_Index(source.ptr()));
        if (!index) {
            PyErr_Clear();
            return false;
        }
        int overflow = 0;
        const long long position = PyLong_AsLongLongAndOverflow(index.ptr(), &overflow);
        if (overflow == 0 && position == -1 && PyErr_Occurred()) {
            PyErr_Clear();
            return false;
        }
        value.value = overflow != 0 || position < 0 ? bindings::ListPosition::PAST_THE_END
                                                    : static_cast<std::size_t>(position);
        return true;
    }

    static handle cast(bindings::ListPosition position, return_value_policy, handle) {
        return PyLong_FromSize_t(position.value);
    }
};

} // namespace pybind11::detail
