// A text that the engine keeps as the bytes an input file gave it (element names, option texts,
// messages that quote them). It reaches Python as str decoded from UTF-8 with the
// "surrogateescape" error handler, so that bytes that are not UTF-8 (a Latin-1 name) can always
// be read, and it comes back from a str encoded the same way, so that such a name can be looked
// up again and keeps its bytes when saved.
#pragma once

#include <string>
#include <utility>

#include <pybind11/pybind11.h>

namespace bindings {

struct EngineText {
    std::string bytes;
};

inline EngineText engineText(std::string bytes) { return EngineText{std::move(bytes)}; }

} // namespace bindings

namespace pybind11::detail {

template <> struct type_caster<bindings::EngineText> {
    PYBIND11_TYPE_CASTER(bindings::EngineText, const_name("str"));

    bool load(handle source, bool) {
        if (!source || !PyUnicode_Check(source.ptr())) return false;
        object encoded = reinterpret_steal<object>(
            PyUnicode_AsEncodedString(source.ptr(), "utf-8", "surrogateescape"));
        if (!encoded) {
            // A surrogate that no byte stands for: not a text the engine can hold.
            PyErr_Clear();
            return false;
        }
        value.bytes.assign(PyBytes_AS_STRING(encoded.ptr()),
                           static_cast<std::size_t>(PyBytes_GET_SIZE(encoded.ptr())));
        return true;
    }

    static handle cast(const bindings::EngineText& text, return_value_policy, handle) {
        PyObject* decoded = PyUnicode_DecodeUTF8(
            text.bytes.data(), static_cast<Py_ssize_t>(text.bytes.size()), "surrogateescape");
        if (!decoded) throw error_already_set();
        return decoded;
    }
};

} // namespace pybind11::detail
