// A virtual district wrapper is Python's handle on the set of nodes nearer, along the pipes, to
// one centre node than to any other of the centres it was generated from.
#pragma once

#include "AqNodeSet.h"
#include "AqRegion.h"
#include "AqVector.h"

class VirtualDistrict;

namespace AqNetwork {

class AqNetwork;
class AqNode;
class AqVirtualDistrict;

using AqVirtualDistrictVector = AqVector<AqVirtualDistrict*>;

class AqVirtualDistrict : public AqRegion {
public:
    explicit AqVirtualDistrict(::VirtualDistrict* region);
    RegionType type() const override { return VIRTUAL; }

    // The centre's wrapper; std::out_of_range "invalid map<K, T> key" when the district has no
    // centre or the centre no wrapper.
    AqNode* center() const;

    // Replaces the network's virtual districts by one district per centre that gathers nodes.
    // Centres of another network raise std::invalid_argument (Python ValueError) before
    // anything is deleted; None centres are skipped.
    static AqVirtualDistrictVector generateFrom(AqNetwork& network, const AqNodeSet& centres);
};

} // namespace AqNetwork
