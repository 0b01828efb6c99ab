// A district metering area wrapper is Python's handle on a part of the network whose inflows are
// metered. Districts form a tree, level 1 at the top: the network is cut into districts, and a
// district into child districts, by graph partitioning.
#pragma once

#include <cstdint>

#include "AqCSROptions.h"
#include "AqPartitionOptions.h"
#include "AqRegion.h"
#include "AqVector.h"

class DistrictMeteringArea;

namespace AqNetwork {

class AqDistrictMeteringArea;
class AqNetwork;

using AqDistrictMeteringAreaVector = AqVector<AqDistrictMeteringArea*>;

class AqDistrictMeteringArea : public AqRegion {
public:
    explicit AqDistrictMeteringArea(::DistrictMeteringArea* region);
    RegionType type() const override { return DISTRICT_METERING; }

    ::DistrictMeteringArea* engineDistrict() const;

    // 1 plus the number of ancestors.
    int level() const;
    // Null at the top level.
    AqDistrictMeteringArea* parent() const;
    // A null parent only detaches the district. The district itself, one of its descendants
    // (the tree would become a cycle) and a district of another network raise
    // std::invalid_argument (Python ValueError), and nothing changes.
    void setParent(AqDistrictMeteringArea* parent);
    AqDistrictMeteringAreaVector children() const;
    // child->setParent(this); a null child is ignored.
    void addChild(AqDistrictMeteringArea* child);

    // Replaces the top-level districts (with everything below them) by the parts of the whole
    // network.
    static AqDistrictMeteringAreaVector generateFrom(AqNetwork& network, const AqCSROptions& csr,
                                                     const AqPartitionOptions& partition);
    // Replaces the parent's children (with everything below them) by the parts of the parent;
    // a null parent gives an empty list and changes nothing.
    static AqDistrictMeteringAreaVector generateFrom(AqNetwork& network,
                                                     AqDistrictMeteringArea* parent,
                                                     const AqCSROptions& csr,
                                                     const AqPartitionOptions& partition);
    // counts[k] parts at the (k + 1)-th level generated; the result lists the first level, then
    // for each of its districts in order the whole result below it.
    static AqDistrictMeteringAreaVector
    generateMultipleLevelsFromNetwork(AqNetwork& network, const AqCSROptions& csr,
                                      const AqPartitionOptions& partition,
                                      const AqVector<int32_t>& counts);
    static AqDistrictMeteringAreaVector
    generateMultipleLevelsFromDma(AqNetwork& network, AqDistrictMeteringArea* parent,
                                  const AqCSROptions& csr, const AqPartitionOptions& partition,
                                  const AqVector<int32_t>& counts);

private:
    void requireInNetwork(const AqNetwork& network) const;
    static void deleteTopLevel(AqNetwork& network);
    static AqDistrictMeteringAreaVector
    levelsBelow(AqNetwork& network, AqDistrictMeteringArea* parent, const AqCSROptions& csr,
                AqPartitionOptions partition, const std::vector<int32_t>& counts,
                std::size_t first);
};

} // namespace AqNetwork
