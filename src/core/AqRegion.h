// A region wrapper is Python's handle on one region of an engine network: an area (distribution,
// district metering, pressure management, virtual district or service area) described by its
// nodes and by its bound polygon. The kinds' own wrappers build on this one.
//
// A region wrapper reaches its network through its owner: the node wrappers of its members, the
// wrappers of other regions, and the engine network for the operations that walk it.
#pragma once

#include <memory>
#include <unordered_set>
#include <vector>

#include "AqBound.h"
#include "AqElement.h"
#include "AqNodeSet.h"
#include "AqVector.h"

class Node;
class Region;

namespace AqNetwork {

class AqNetwork;
class AqNode;

class AqRegion : public AqElement {
public:
    // The values equal the engine's region type codes.
    enum RegionType : int {
        WATER_DISTRIBUTION,
        DISTRICT_METERING,
        PRESSURE_MANAGEMENT,
        VIRTUAL,
        SERVICE
    };
    static constexpr int REGION_TYPE_COUNT = 5;

    explicit AqRegion(::Region* region);

    virtual RegionType type() const = 0;
    // The engine region; raises StaleObjectError when the wrapper is no longer attached.
    ::Region* engineRegion() const;

    // Null (None) is in no region and can be in none.
    bool has(const AqNode* node) const;
    bool canHave(const AqNode* node) const;

    // False, with `out` as it was, when the bound is out of date or empty.
    bool getBound(AqBound& out) const;
    void setBound(const AqBound& points);
    void appendToBound(double x, double y);

    // False, with `out` as it was, when the node set is out of date or empty.
    bool getNodes(AqNodeSet& out) const;
    // Nodes of another network raise std::invalid_argument (Python ValueError) before anything
    // changes; None entries are left out.
    void setNodes(const AqNodeSet& nodes);
    void appendNode(AqNode* node);
    bool generateBound(bool strict);
    bool generateNodes();

    double estimatedLeakage() const; // FLOW
    void setEstimatedLeakage(double value);

    // Spread `total` (FLOW) over the region's junctions by pipe length; the skipped nodes keep
    // their demand.
    bool additiveDistribute(double total, const AqNodeSet& skipped);
    bool overrideDistribute(double total, const AqNodeSet& skipped);

protected:
    // The network object that owns this wrapper; raises StaleObjectError when it is gone.
    AqNetwork& owningNetwork() const;
    // The engine nodes of the wrappers, which must be this network's; None entries are left out.
    std::unordered_set<::Node*> engineNodesOf(const AqNodeSet& nodes) const;

    // What the generators share: the regions of `type` are deleted, going through the region
    // list as it stood before the first deletion (a deletion can take others with it).
    static void deleteAllOfType(AqNetwork& network, RegionType type);
    // The wrappers of regions the engine has just made, in its order, made and registered by
    // the network; the list keeps the network object alive.
    template <typename W, typename E>
    static AqVector<W*> wrapGenerated(AqNetwork& network, const std::vector<E*>& made) {
        std::vector<W*> out;
        out.reserve(made.size());
        for (E* region : made) out.push_back(static_cast<W*>(wrapGenerated(network, region)));
        return AqVector<W*>(std::move(out), keeperOf(network));
    }
    static AqRegion* wrapGenerated(AqNetwork& network, ::Region* region);
    static std::shared_ptr<const void> keeperOf(const AqNetwork& network);
};

} // namespace AqNetwork
