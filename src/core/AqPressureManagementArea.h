// A pressure management area wrapper is Python's handle on a region whose pressure is
// controlled as one, typically the nodes behind a pressure-reducing valve.
#pragma once

#include "AqRegion.h"

class PressureManagementArea;

namespace AqNetwork {

class AqPressureManagementArea : public AqRegion {
public:
    explicit AqPressureManagementArea(::PressureManagementArea* region);
    RegionType type() const override { return PRESSURE_MANAGEMENT; }
};

} // namespace AqNetwork
