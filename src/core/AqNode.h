// A node wrapper is Python's view of one engine node (junction, tank or reservoir): its position,
// elevation and initial quality, the results of the selected reporting period, and the links
// attached to it. A node with a water-quality source also holds the source's wrapper.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "AqElement.h"

class Link;
class Node;
class Region;

namespace AqNetwork {

class AqLink;
class AqQualSource;
class AqRegion;

class AqNode : public AqElement {
public:
    enum NodeType : int { JUNCTION, TANK, RESERVOIR };

    // The network's engine-to-wrapper maps, through which a node finds the wrappers of its
    // regions and links.
    using RegionMap = std::map<::Region*, AqRegion*>;
    using LinkMap = std::map<::Link*, AqLink*>;

    explicit AqNode(::Node* node);
    ~AqNode() override;

    void setUnits(AqUnits* units) override;
    void detach() override;
    virtual NodeType type() const = 0;
    virtual void setRegionMap(const RegionMap* map) { regionMap = map; }
    virtual void setLinkMap(const LinkMap* map) { linkMap = map; }

    ::Node* engineNode() const;
    // Null when the engine node had no quality source when the wrapper was made.
    AqQualSource* qualSource() const { return source.get(); }
    const RegionMap* regions() const { return regionMap; }

    bool reportFlag() const;
    void setReportFlag(bool flag);
    double elevation() const; // LENGTH
    void setElevation(double value);
    double x() const;
    void setX(double value);
    double y() const;
    void setY(double value);
    double initQuality() const; // CONCEN
    void setInitQuality(double value);
    bool fixedGrade() const;
    void setFixedGrade(bool flag);

    // Results of the reporting period that the network selected, already in user units.
    double head() const;
    double fullDemand() const;
    double actualDemand() const;
    double outflow() const;
    double quality() const;

    // The wrappers of the attached links, in the engine's adjacency order; links without a
    // wrapper are left out.
    std::vector<AqLink*> adjacentLinks() const;

private:
    std::unique_ptr<AqQualSource> source;
    const RegionMap* regionMap = nullptr;
    const LinkMap* linkMap = nullptr;
};

} // namespace AqNetwork
