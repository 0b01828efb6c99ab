#include "RegionParser.h"

#include <algorithm>

#include "DistrictMeteringArea.h"
#include "Errors.h"
#include "InputFields.h"
#include "Network.h"
#include "Node.h"
#include "Region.h"
#include "ServiceArea.h"
#include "VirtualDistrict.h"

using namespace InputFields;

const char* const RegionParser::typeWords[] = {"DISTRIBUTION", "DMA",     "PMA",
                                               "VIRTUAL",      "SERVICE", nullptr};

namespace {

// Every region line but the declaration is about an existing region.
Region* requireRegion(Region* region, const RegionParser::Fields& fields) {
    if (!region) throw InputError(InputError::UNDEFINED_OBJECT, fields[0]);
    return region;
}

Region* namedRegion(const Network& network, const std::string& name) {
    Region* region = network.findRegion(name);
    if (!region) throw InputError(InputError::UNDEFINED_OBJECT, name);
    return region;
}

} // namespace

// The object pass made the region from its type keyword; nothing more is read here.
void RegionParser::parseRegion(Network*, Region*, const Fields& fields) const {
    requireFields(fields, 2);
}

// region x y
void RegionParser::parseBound(Network*, Region* region, const Fields& fields) const {
    requireRegion(region, fields);
    requireFields(fields, 3);
    double x = 0.0;
    double y = 0.0;
    if (!TextUtilities::parseNumber(fields[1], x) || !TextUtilities::parseNumber(fields[2], y))
        throw InputError(InputError::INVALID_NUMBER, fields[1]);
    region->appendToBound(x, y);
    region->clearBoundDirty();
}

// region node
void RegionParser::parseNodeOfRegion(Network* network, Region* region, const Fields& fields) const {
    requireRegion(region, fields);
    requireFields(fields, 2);
    region->appendNode(node(*network, fields[1]));
    region->clearBoundDirty();
}

// node region [supplier fraction]: the node's link to the region; the region's own node set
// is not changed.
void RegionParser::parseRegionOfNode(Network* network, Node* target, const Fields& fields) const {
    if (!target) throw InputError(InputError::UNDEFINED_OBJECT, fields[0]);
    requireFields(fields, 2);
    Region* region = namedRegion(*network, fields[1]);
    switch (region->type()) {
    case Region::WATER_DISTRIBUTION: target->waterDistributionArea = region; break;
    case Region::DISTRICT_METERING: target->districtMeteringArea = region; break;
    case Region::PRESSURE_MANAGEMENT: target->pressureManagementArea = region; break;
    case Region::VIRTUAL: target->virtualDistrict = region; break;
    case Region::SERVICE: {
        auto* area = static_cast<ServiceArea*>(region);
        auto& areas = target->serviceAreas;
        if (std::find(areas.begin(), areas.end(), area) == areas.end()) areas.push_back(area);
        break;
    }
    }
    if (fields.size() != 4) return;
    Node* supplier = node(*network, fields[2]);
    double fraction = 0.0;
    if (!TextUtilities::parseNumber(fields[3], fraction)) return;
    target->supplyFractions[supplier] = fraction;
}

// district parent
void RegionParser::parseDma(Network* network, Region* region, const Fields& fields) const {
    requireRegion(region, fields);
    requireFields(fields, 2);
    Region* parent = namedRegion(*network, fields[1]);
    if (region->type() != Region::DISTRICT_METERING || parent->type() != Region::DISTRICT_METERING)
        return;
    static_cast<DistrictMeteringArea*>(region)->setParent(
        static_cast<DistrictMeteringArea*>(parent));
}

// service-area source
void RegionParser::parseServiceArea(Network* network, Region* region, const Fields& fields) const {
    requireRegion(region, fields);
    requireFields(fields, 2);
    if (region->type() != Region::SERVICE) return;
    static_cast<ServiceArea*>(region)->setSource(node(*network, fields[1]));
}

// virtual-district centre
void RegionParser::parseVirtualDistrict(Network* network, Region* region,
                                        const Fields& fields) const {
    requireRegion(region, fields);
    requireFields(fields, 2);
    if (region->type() != Region::VIRTUAL) return;
    static_cast<VirtualDistrict*>(region)->setCenter(node(*network, fields[1]));
}
