// A water distribution area wrapper is Python's handle on a region drawn by its boundary
// polygon, usually the area one supply system feeds.
#pragma once

#include "AqRegion.h"

class WaterDistributionArea;

namespace AqNetwork {

class AqWaterDistributionArea : public AqRegion {
public:
    explicit AqWaterDistributionArea(::WaterDistributionArea* region);
    RegionType type() const override { return WATER_DISTRIBUTION; }
};

} // namespace AqNetwork
