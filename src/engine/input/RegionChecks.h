// The validator's checks of the region sections: region declarations, boundary points, member
// nodes, each node's regions and supplier fractions, district parents, service-area sources
// and virtual-district centres. Regions are the ones the first pass recorded with a known type.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

#include "LineChecks.h"

class RegionChecks : public LineChecks {
public:
    using LineChecks::LineChecks;

    // region type [anything]
    bool checkRegion(const Words& words) const;
    // region x y
    bool checkBound(const Words& words) const;
    // node region [supplier fraction]
    bool checkRegionOfNode(const Words& words) const;
    // district parent-district: as the reader, a parent that is the district or lies below it
    // is refused, since the districts would form a cycle.
    bool checkDistrict(const Words& words);
    // region node: a member node, a service area's source or a virtual district's centre
    bool checkRegionNode(const Words& words) const;

private:
    // The districts' tree as the accepted lines so far build it: each district's parent, and
    // how many children each district has.
    std::unordered_map<std::string, std::string> parentOf;
    std::unordered_map<std::string, std::size_t> childCount;
};
