// The validator's checks of the region sections: region declarations, boundary points, member
// nodes, each node's regions and supplier fractions, district parents, service-area sources
// and virtual-district centres. Regions are the ones the first pass recorded with a known type.
#pragma once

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
    // district parent-district
    bool checkDistrict(const Words& words) const;
    // region node: a member node, a service area's source or a virtual district's centre
    bool checkRegionNode(const Words& words) const;
};
