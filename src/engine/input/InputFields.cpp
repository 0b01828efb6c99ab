/*
 * Finds named elements in the network and throws when a lookup yields null, so a returned pointer
 * is never null.
 */
#include "InputFields.h"

#include "Network.h"

namespace InputFields {

namespace {

// The name serves only as the error's token; the lookup has already been done by the caller.
template <typename T> T* existing(T* element, const std::string& name) {
    if (!element) throw InputError(InputError::UNDEFINED_OBJECT, name);
    return element;
}

} // namespace

Pattern* pattern(const Network& network, const std::string& name) {
    return existing(network.findPattern(name), name);
}

Curve* curve(const Network& network, const std::string& name) {
    return existing(network.findCurve(name), name);
}

Node* node(const Network& network, const std::string& name) {
    return existing(network.findNode(name), name);
}

} // namespace InputFields
