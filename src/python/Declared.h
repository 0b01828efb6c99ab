// The module makes every class object (with its enumerations) before it defines any member:
// pybind11 writes a member's signature when the member is defined, and names a type there by its
// Python class only when that class exists already. The definitions then take up the class
// object made for their type.
#pragma once

#include <pybind11/pybind11.h>

namespace bindings {

// The class object declared for T, with the options it was declared with.
template <typename T, typename... Options> pybind11::class_<T, Options...> declared() {
    return pybind11::reinterpret_borrow<pybind11::class_<T, Options...>>(pybind11::type::of<T>());
}

} // namespace bindings
