// A district metering area is a part of the network whose inflows are metered. Districts form a
// tree: a district can be subdivided into child districts, level by level, by partitioning its
// graph into parts.
#pragma once

#include <vector>

#include "CSROptions.h"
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
    // c->setParent(this); a null c is ignored.
    void addChild(DistrictMeteringArea* c);
    const std::vector<DistrictMeteringArea*>& children() const { return childAreas; }
    bool hasChild(DistrictMeteringArea* c) const;
    void removeChild(DistrictMeteringArea* c);
    // 1 plus the number of ancestors.
    int level() const;
    // This district is p or lies below it.
    bool isWithin(const DistrictMeteringArea* p) const;

    // Top-level districts: the whole network cut into parts, one district per part.
    static std::vector<DistrictMeteringArea*>
    generateFromNetwork(Network& network, const CSROptions& csr, const PartitionOptions& partition);
    // Districts of the next level: the parent's nodes cut into parts.
    static std::vector<DistrictMeteringArea*> generateFromParent(Network& network,
                                                                 DistrictMeteringArea* parent,
                                                                 const CSROptions& csr,
                                                                 const PartitionOptions& partition);

private:
    DistrictMeteringArea* parentArea = nullptr;
    std::vector<DistrictMeteringArea*> childAreas;
};
