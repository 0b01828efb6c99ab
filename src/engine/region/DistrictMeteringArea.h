// A district metering area is a part of the network whose inflows are metered. Districts form a
// tree: a district can be subdivided into child districts, level by level, by partitioning its
// graph into parts.
#pragma once

#include <vector>

#include "CSROptions.h"
#include "NetworkPartitioner.h"
#include "PartitionOptions.h"
#include "Region.h"

class Network;

class DistrictMeteringArea : public Region {
public:
    using Region::Region;
    RegionType type() const override { return DISTRICT_METERING; }
    std::string typeName() const override { return "DMA"; }

    DistrictMeteringArea* parent() const { return parentArea; }
    // Makes p the parent and lists this district once among p's children, after leaving the
    // former parent; a null p only detaches. Refused when p is this district or one of its
    // descendants, since the tree would become a cycle.
    void setParent(DistrictMeteringArea* p);
    // p is this district or one of its descendants, so that making it the parent would close
    // a cycle; false for a null p. Walks p's ancestors only when this district has children.
    bool closesCycle(const DistrictMeteringArea* p) const;
    // c->setParent(this); a null c is ignored.
    void addChild(DistrictMeteringArea* c);
    const std::vector<DistrictMeteringArea*>& children() const { return childAreas; }
    bool hasChild(DistrictMeteringArea* c) const;
    void removeChild(DistrictMeteringArea* c);
    // 1 plus the number of ancestors.
    int level() const;
    // This district is p or lies below it.
    bool isWithin(const DistrictMeteringArea* p) const;

    // Top-level districts: the whole network cut into parts, one district per part. The
    // network's existing districts are not touched.
    static std::vector<DistrictMeteringArea*>
    generateFromNetwork(Network& network, const CSROptions& csr, const PartitionOptions& partition);
    // Districts of the next level: the parent's nodes cut into parts.
    static std::vector<DistrictMeteringArea*> generateFromParent(Network& network,
                                                                 DistrictMeteringArea* parent,
                                                                 const CSROptions& csr,
                                                                 const PartitionOptions& partition);

    // The two generations in two steps, so that a caller that replaces districts can learn
    // first whether there will be any, and why not: the parts, changing nothing, then the
    // districts made from them.
    static NetworkPartitioner::Partition partitionNetwork(const Network& network,
                                                          const CSROptions& csr,
                                                          const PartitionOptions& partition);
    static NetworkPartitioner::Partition partitionParent(const DistrictMeteringArea* parent,
                                                         const CSROptions& csr,
                                                         const PartitionOptions& partition);
    static std::vector<DistrictMeteringArea*>
    addTopLevel(Network& network, const std::vector<std::vector<Node*>>& parts);
    static std::vector<DistrictMeteringArea*>
    addBelow(Network& network, DistrictMeteringArea* parent,
             const std::vector<std::vector<Node*>>& parts);

private:
    DistrictMeteringArea* parentArea = nullptr;
    std::vector<DistrictMeteringArea*> childAreas;
};
