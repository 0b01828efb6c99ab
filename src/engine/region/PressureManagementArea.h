// A pressure management area is a region whose pressure is controlled as one, typically the
// nodes behind a pressure-reducing valve; it adds nothing to the region base.
#pragma once

#include "Region.h"

class PressureManagementArea : public Region {
public:
    using Region::Region;
    RegionType type() const override { return PRESSURE_MANAGEMENT; }
    std::string typeName() const override { return "PMA"; }
};
