/*
 * Hands the engine region to AqRegion, which does all the work.
 */
#include "AqPressureManagementArea.h"

#include "PressureManagementArea.h"

namespace AqNetwork {

AqPressureManagementArea::AqPressureManagementArea(::PressureManagementArea* region)
    : AqRegion(region) {}

} // namespace AqNetwork
