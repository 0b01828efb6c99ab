#include "AqSnapshot.h"

#include "AqNetwork.h"
#include "EpsResultStore.h"

namespace AqNetwork {

void AqSnapshot::check() const {
    if (!store)
        throw StaleObjectError("this snapshot is no longer valid: its project was cleared or "
                               "loaded again; call project.snapshot() for the current one");
}

std::shared_ptr<AqNetwork> AqSnapshot::source() const {
    check();
    return sourceNetwork;
}

void AqSnapshot::refresh() {
    check();
    periods = store->periodCount();
}

std::size_t AqSnapshot::periodCount() const {
    check();
    return periods;
}

} // namespace AqNetwork
