#include "AqRegion.h"

#include "Region.h"

namespace AqNetwork {

static_assert(AqRegion::SERVICE == static_cast<int>(::Region::SERVICE), "region type codes differ");

AqRegion::AqRegion(::Region* region) : AqElement(region) {}

::Region* AqRegion::engineRegion() const { return engineAs<::Region>(); }

AqRegion::RegionType AqRegion::type() const {
    return static_cast<RegionType>(engineRegion()->type());
}

} // namespace AqNetwork
