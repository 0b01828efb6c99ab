#include "AqNetwork.h"

namespace AqNetwork {

::Network* AqNetwork::network() const {
    if (!engine)
        throw StaleObjectError("this network is no longer valid: its project was cleared or "
                               "loaded again; call project.network() for the current one");
    return engine;
}

} // namespace AqNetwork
