// A water distribution area is a region drawn by its boundary polygon, usually the area fed by
// one supply system; it adds nothing to the region base.
#pragma once

#include "Region.h"

class WaterDistributionArea : public Region {
public:
    using Region::Region;
    RegionType type() const override { return WATER_DISTRIBUTION; }
    std::string typeName() const override { return "DISTRIBUTION"; }
};
