// The results of the last extended-period run, period by period, as Python reads them.
// It shares the lifetime rules of AqNetwork: detached when its project's engine objects go away.
#pragma once

#include <cstddef>
#include <memory>

#include "AqObject.h"

class EpsResultStore;

namespace AqNetwork {

class AqNetwork;

class AqSnapshot : public AqNetworkObject {
public:
    explicit AqSnapshot(EpsResultStore* store) : store(store) {}

    void setSource(std::shared_ptr<AqNetwork> network) { sourceNetwork = std::move(network); }
    std::shared_ptr<AqNetwork> source() const;
    // Takes the periods recorded by the last run.
    void refresh();
    std::size_t periodCount() const;

    bool isValid() const { return store != nullptr; }
    void detach() { store = nullptr; }

private:
    void check() const;

    EpsResultStore* store;
    std::shared_ptr<AqNetwork> sourceNetwork;
    std::size_t periods = 0;
};

} // namespace AqNetwork
