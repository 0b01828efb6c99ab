// A region groups nodes of the network into one area: a water distribution area, a district
// metering area, a pressure management area, a virtual district or a service area. It is
// described both by its node set and by a bounding polygon; dirty flags say which is stale.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "Element.h"
#include "Point.h"

class MemPool;
class Network;
class Node;

class Region : public Element {
public:
    enum RegionType { WATER_DISTRIBUTION, DISTRICT_METERING, PRESSURE_MANAGEMENT, VIRTUAL, SERVICE };

    static Region* create(int type, const std::string& name, MemPool& pool);

    explicit Region(const std::string& name) : Element(name) {}
    ~Region() override = default;

    virtual RegionType type() const = 0;
    virtual std::string typeName() const = 0;

    void appendToBound(double x, double y);
    bool getBound(std::vector<Point>& out) const;
    void clearBoundDirty() { boundDirty = false; }

    void appendNode(Node* node);
    void setNodes(const std::unordered_set<Node*>& members);
    bool getNodes(std::unordered_set<Node*>& out) const;
    bool has(Node* node) const { return nodes.count(node) > 0; }
    int removeNode(Node* node) { return static_cast<int>(nodes.erase(node)); }
    bool generateNodes(Network& network);

    double estimatedLeakage() const { return leakage; }
    void setEstimatedLeakage(double value) { leakage = value; }

    std::vector<Point> bound;
    std::unordered_set<Node*> nodes;
    bool boundDirty = true;
    bool nodesDirty = true;

protected:
    void writeBackPointer(Node* node);

private:
    double leakage = 0.0; // cfs
};

class WaterDistributionArea : public Region {
public:
    using Region::Region;
    RegionType type() const override { return WATER_DISTRIBUTION; }
    std::string typeName() const override { return "DISTRIBUTION"; }
};

class DistrictMeteringArea : public Region {
public:
    using Region::Region;
    RegionType type() const override { return DISTRICT_METERING; }
    std::string typeName() const override { return "DMA"; }

    DistrictMeteringArea* parent() const { return parentArea; }
    void setParent(DistrictMeteringArea* p);
    void addChild(DistrictMeteringArea* c);
    const std::vector<DistrictMeteringArea*>& children() const { return childAreas; }
    bool hasChild(DistrictMeteringArea* c) const;
    void removeChild(DistrictMeteringArea* c);
    int level() const;

private:
    DistrictMeteringArea* parentArea = nullptr;
    std::vector<DistrictMeteringArea*> childAreas;
};

class PressureManagementArea : public Region {
public:
    using Region::Region;
    RegionType type() const override { return PRESSURE_MANAGEMENT; }
    std::string typeName() const override { return "PMA"; }
};

class VirtualDistrict : public Region {
public:
    using Region::Region;
    RegionType type() const override { return VIRTUAL; }
    std::string typeName() const override { return "VIRTUAL"; }

    Node* center() const { return centerNode; }
    void setCenter(Node* node) { centerNode = node; }

private:
    Node* centerNode = nullptr;
};

class ServiceArea : public Region {
public:
    using Region::Region;
    RegionType type() const override { return SERVICE; }
    std::string typeName() const override { return "SERVICE"; }

    Node* source() const { return sourceNode; }
    void setSource(Node* node) { sourceNode = node; }

private:
    Node* sourceNode = nullptr;
};
