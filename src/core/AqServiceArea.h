// A service area wrapper is Python's handle on the part of the network that one source (a
// reservoir or a draining tank) supplies under the flows of the last hydraulic solution.
#pragma once

#include "AqRegion.h"
#include "AqVector.h"

class ServiceArea;

namespace AqNetwork {

class AqNetwork;
class AqNode;
class AqServiceArea;

using AqServiceAreaVector = AqVector<AqServiceArea*>;

class AqServiceArea : public AqRegion {
public:
    explicit AqServiceArea(::ServiceArea* region);
    RegionType type() const override { return SERVICE; }

    // The source's wrapper; std::out_of_range "invalid map<K, T> key" when the area has no
    // source or the source no wrapper.
    AqNode* source() const;

    // Replaces the network's service areas by those that the last solved flows give, one per
    // source.
    static AqServiceAreaVector generateFrom(AqNetwork& network);
};

} // namespace AqNetwork
