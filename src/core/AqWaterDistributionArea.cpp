/*
 * Adds no behaviour here: the constructor passes the region to AqRegion.
 */
#include "AqWaterDistributionArea.h"

#include "WaterDistributionArea.h"

namespace AqNetwork {

AqWaterDistributionArea::AqWaterDistributionArea(::WaterDistributionArea* region)
    : AqRegion(region) {}

} // namespace AqNetwork
