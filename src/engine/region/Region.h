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
    enum RegionType {
        WATER_DISTRIBUTION,
        DISTRICT_METERING,
        PRESSURE_MANAGEMENT,
        VIRTUAL,
        SERVICE
    };

    // A region of the kind built in the pool; null for any other code or when the pool cannot
    // serve it.
    static Region* create(int type, const std::string& name, MemPool& pool);
    // Destroys a region that create made in the pool and gives its storage back for reuse.
    static void destroy(Region* region, MemPool& pool);

    explicit Region(const std::string& name) : Element(name) {}
    ~Region() override = default;

    virtual RegionType type() const = 0;
    virtual std::string typeName() const = 0;

    // Bound
    void appendToBound(double x, double y);
    void setBound(std::vector<Point> points);
    bool getBound(std::vector<Point>& out) const;
    void clearBoundDirty() { boundDirty = false; }
    // The node's point lies inside the bound; false for an empty bound, a null node or a node
    // without coordinates.
    bool canHave(const Node* node) const;
    // Draws the bound around the node set: the outline along its links (strict) or the convex
    // hull of its points.
    bool generateBound(bool strict);

    // Nodes
    void appendNode(Node* node);
    void setNodes(const std::unordered_set<Node*>& members);
    void setNodes(std::unordered_set<Node*>&& members);
    bool getNodes(std::unordered_set<Node*>& out) const;
    bool has(Node* node) const { return nodes.count(node) > 0; }
    int removeNode(Node* node) { return static_cast<int>(nodes.erase(node)); }
    // Collects the nodes inside the bound, walking the network from the seed node.
    bool generateNodes(Network& network);
    // The member nodes in node-index order, so that every walk over them is reproducible.
    std::vector<Node*> orderedNodes() const;

    double estimatedLeakage() const { return leakage; }
    void setEstimatedLeakage(double value) { leakage = value; }

    // Spread a total demand (cfs) over the region's junctions in proportion to pipe lengths.
    bool additiveDistribute(double total, const std::unordered_set<Node*>& skipped);
    bool overrideDistribute(double total, const std::unordered_set<Node*>& skipped);

    // `base`, or, when a region already bears it, `base` + "_" + the smallest free number from
    // 1, so that generated regions never share a name (a reload would merge them).
    static std::string freeName(const Network& network, const std::string& base);
    // Adds a generated region of the type under a free form of the name, gives it the members
    // (as setNodes does) and the convex hull of their points (as generateBound(false) does);
    // null when the network cannot add it. The list form takes the members in node order.
    static Region* addGenerated(Network& network, RegionType type, const std::string& baseName,
                                const std::vector<Node*>& members);
    static Region* addGenerated(Network& network, RegionType type, const std::string& baseName,
                                const std::unordered_set<Node*>& members);

    std::vector<Point> bound;
    std::unordered_set<Node*> nodes;
    bool boundDirty = true;
    bool nodesDirty = true;

protected:
    void writeBackPointer(Node* node);

private:
    void replaceBound(std::vector<Point>&& points);
    void takeNodes(std::unordered_set<Node*>&& members);

    double leakage = 0.0; // cfs
};
