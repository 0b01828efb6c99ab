// Roots of the object model that the Python module binds.
#pragma once

#include <stdexcept>
#include <string>

namespace AqNetwork {

class AqObject {};

// The polymorphic root of every object-model class.
class AqNetworkObject : public AqObject {
public:
    virtual ~AqNetworkObject() = default;
};

// Raised when Python uses an object whose engine objects were destroyed (the project was cleared
// or loaded again). Python sees it as RuntimeError.
class StaleObjectError : public std::runtime_error {
public:
    explicit StaleObjectError(const std::string& what) : std::runtime_error(what) {}
};

// What reading the results of an earlier run says once nodes or links were added or deleted.
inline constexpr const char* RESULTS_OF_EDITED_NETWORK =
    "the results are no longer valid: nodes or links were added or deleted since the run; run "
    "the simulation again";

} // namespace AqNetwork
