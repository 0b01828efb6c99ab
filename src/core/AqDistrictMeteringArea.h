// A district metering area wrapper is Python's handle on a part of the network whose inflows are
// metered. Districts form a tree, level 1 at the top: the network is cut into districts, and a
// district into child districts, by graph partitioning.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

    // Every generator below collects in `refusals`, when given, the reason for each
    // generation that gave no districts ("partition count 9 is larger than the 8 nodes"); such
    // a generation changes nothing, so the districts that were there stay.

    // Replaces the top-level districts (with everything below them) by the parts of the whole
    // network, once the parts are known.
    static AqDistrictMeteringAreaVector generateFrom(AqNetwork& network, const AqCSROptions& csr,
                                                     const AqPartitionOptions& partition,
                                                     std::vector<std::string>* refusals = nullptr);
    // Replaces the parent's children (with everything below them) by the parts of the parent,
    // once the parts are known; a null parent gives an empty list and changes nothing.
    static AqDistrictMeteringAreaVector
    generateFrom(AqNetwork& network, AqDistrictMeteringArea* parent, const AqCSROptions& csr,
                 const AqPartitionOptions& partition, std::vector<std::string>* refusals = nullptr);
    // counts[k] parts at the (k + 1)-th level generated; the result lists the first level, then
    // for each of its districts in order the whole result below it. A count below 1 at any level
    // generates nothing and changes nothing ("level count 0 is not positive").
    static AqDistrictMeteringAreaVector generateMultipleLevelsFromNetwork(
        AqNetwork& network, const AqCSROptions& csr, const AqPartitionOptions& partition,
        const AqVector<int32_t>& counts, std::vector<std::string>* refusals = nullptr);
    static AqDistrictMeteringAreaVector
    generateMultipleLevelsFromDma(AqNetwork& network, AqDistrictMeteringArea* parent,
                                  const AqCSROptions& csr, const AqPartitionOptions& partition,
                                  const AqVector<int32_t>& counts,
                                  std::vector<std::string>* refusals = nullptr);

private:
    void requireInNetwork(const AqNetwork& network) const;
    static void deleteTopLevel(AqNetwork& network);
    static AqDistrictMeteringAreaVector
    levelsBelow(AqNetwork& network, AqDistrictMeteringArea* parent, const AqCSROptions& csr,
                AqPartitionOptions partition, const std::vector<int32_t>& counts, std::size_t first,
                std::vector<std::string>* refusals);
};

} // namespace AqNetwork
