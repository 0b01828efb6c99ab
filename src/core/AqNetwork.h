// The object model of one engine network: Python reaches every element of a loaded network
// through it.
//
// Lifetimes: an AqNetwork is shared between its project and the Python objects that refer to it.
// When the project destroys the engine elements it describes (clear, load, force_load,
// force_run_simulation), the project detaches it and builds a new one on the next request; a
// detached AqNetwork no longer points at any engine object and every use of it raises
// StaleObjectError. So an old Python reference stays safe to hold and fails clearly when used.
#pragma once

#include <memory>

#include "AqObject.h"

class Network;

namespace AqNetwork {

class AqNetwork : public AqNetworkObject {
public:
    explicit AqNetwork(::Network* network) : engine(network) {}

    bool isValid() const { return engine != nullptr; }
    void detach() { engine = nullptr; }
    // The engine network; raises StaleObjectError once detached.
    ::Network* network() const;

private:
    ::Network* engine;
};

} // namespace AqNetwork
