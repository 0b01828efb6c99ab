// A node is a point of the water network where links meet: a junction that draws water off, a
// reservoir that holds a fixed head, or a tank whose level follows its net inflow. The base class
// keeps what every node has: position, head and flows, quality, adjacency, regions and results.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Element.h"
#include "RecordAllocator.h"

class Link;
class MemPool;
class Network;
class QualSource;
class Region;
class ServiceArea;
struct NodeEpsRecord;

class Node : public Element {
public:
    enum NodeType { JUNCTION, TANK, RESERVOIR };

    explicit Node(const std::string& name);
    ~Node() override;

    // A junction (0), tank (1) or reservoir (2) built in the pool; null for any other code or
    // when the pool cannot serve it.
    static Node* create(int type, const std::string& name, MemPool* pool);

    // True for the quality source's pattern, so that a pattern in use cannot be removed; the
    // node classes add what they refer to themselves.
    bool refersTo(Element* other) override;
    // Leaves every active region that holds the node, then marks the node removed.
    void remove() override;

    virtual int type() const = 0;
    virtual void convertUnits(Network* network) = 0;
    virtual void initialize(Network* network);
    virtual void findFullDemand(double multiplier, double patternFactor);
    virtual double findActualDemand(Network* network, double head, double& slope);
    virtual double findEmitterFlow(double head, double& slope);
    // Free by default: a junction's head is found by the solve; tanks and reservoirs fix theirs.
    virtual void setFixedGrade() { fixedGrade = false; }
    virtual bool isPressureDeficient(Network* network);
    virtual bool hasEmitter() const;
    virtual void validate();
    virtual bool isReactive() const;
    virtual bool isFull() const;
    virtual bool isEmpty() const;
    // `flow` is the flow of one of the node's links, positive away from the node. A tank may
    // decide here, for the time point being solved, that it can move no water at all.
    virtual bool isClosed(double flow);
    virtual double getVolume() const;

    // Adjacency
    void addLink(Link* link);
    int removeLink(Link* link);
    const std::unordered_set<Link*>& adjacentLinks() const { return adjacentLinkSet; }
    std::vector<Link*> adjacentLinkList() const;
    std::unordered_set<Node*> neighbourSet() const;
    std::vector<Node*> neighbours() const;
    bool findLinkTo(Node* other, Link*& link) const;
    Node* otherEndOf(Link* link) const;
    bool isIsolated() const { return adjacentLinkSet.empty(); }

    // Results of the period chosen by the result index; 0 when there is no such period.
    double resultHead() const;
    double resultActualDemand() const;
    double resultDemandDeficit() const;
    double resultOutflow() const;
    double resultQuality() const;

    bool report = false;
    double elevation = 0.0; // ft; for a reservoir its head before the pattern
    double x = -1e20;       // map coordinates in the input's own unit; -1e20 when not given
    double y = -1e20;
    double initialQuality = 0.0;      // internal concentration units
    QualSource* qualSource = nullptr; // owned; null when the node has no quality source
    bool fixedGrade = false;          // the head is fixed for the current time step
    double head = 0.0;                // ft
    double outflowGradient = 0.0;     // cfs/ft, d(outflow)/d(head)
    double fullDemand = 0.0;          // cfs
    double actualDemand = 0.0;        // cfs
    double outflow = 0.0;             // cfs leaving the network here; a tank's net inflow
    double quality = 0.0;             // internal concentration units

    // Regions that hold the node; written by the regions, never cleared by the node.
    Region* waterDistributionArea = nullptr;
    Region* districtMeteringArea = nullptr;
    Region* pressureManagementArea = nullptr;
    Region* virtualDistrict = nullptr;
    std::vector<ServiceArea*> serviceAreas;
    // Share of this node's water that comes from each source node.
    std::unordered_map<Node*, double> supplyFractions;

    // One per stored reporting period; kept with the records, in the results store's memory.
    std::vector<NodeEpsRecord*, RecordAllocator<NodeEpsRecord*>> results;
    int32_t resultIndex = -1; // period read by the result getters

private:
    const NodeEpsRecord* currentResult() const;

    std::unordered_set<Link*> adjacentLinkSet;
};
