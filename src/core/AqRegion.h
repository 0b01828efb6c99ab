// A region wrapper is Python's handle on one region of an engine network: an area (distribution,
// district metering, pressure management, virtual district or service area) grouping nodes.
// The kinds' own wrappers build on this one.
#pragma once

#include "AqElement.h"

class Region;

namespace AqNetwork {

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

    virtual RegionType type() const;
    // The engine region; raises StaleObjectError when the wrapper is no longer attached.
    ::Region* engineRegion() const;
};

} // namespace AqNetwork
