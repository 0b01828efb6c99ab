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
    const double x = number(fields[1]);
    const double y = number(fields[2]);
    // Members the file gave before the bound stay the region's members, as they would after it.
    const bool membersGiven = !region->nodes.empty();
    region->appendToBound(x, y);
    region->clearBoundDirty();
    if (membersGiven) region->nodesDirty = false;
}

// region node
void RegionParser::parseNodeOfRegion(Network* network, Region* region, const Fields& fields) const {
    requireRegion(region, fields);
    requireFields(fields, 2);
    region->appendNode(node(*network, fields[1]));
    region->clearBoundDirty();
}

// node region [supplier fraction]: the node's link to the region; the region's own node set
// is not changed. The supplier and its fraction count only on a line of exactly four fields, and
// are read before anything is set, so that a faulty line changes nothing.
void RegionParser::parseRegionOfNode(Network* network, Node* target, const Fields& fields) const {
    if (!target) throw InputError(InputError::UNDEFINED_OBJECT, fields[0]);
    requireFields(fields, 2);
    Region* region = namedRegion(*network, fields[1]);
    Node* supplier = nullptr;
    double fraction = 0.0;
    if (fields.size() == 4) {
        supplier = node(*network, fields[2]);
        fraction = number(fields[3]);
    }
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
    if (supplier) target->supplyFractions[supplier] = fraction;
}

// district parent
void RegionParser::parseDma(Network* network, Region* region, const Fields& fields) const {
    requireRegion(region, fields);
    requireFields(fields, 2);
    Region* parent = namedRegion(*network, fields[1]);
    if (region->type() != Region::DISTRICT_METERING || parent->type() != Region::DISTRICT_METERING)
        return;
    auto* district = static_cast<DistrictMeteringArea*>(region);
    auto* wanted = static_cast<DistrictMeteringArea*>(parent);
    district->setParent(wanted);
    // A parent that is the district itself or lies below it would close a cycle of parents:
    // the district refuses it, and the line is faulty.
    if (district->parent() != wanted) throw InputError(InputError::UNDEFINED_OBJECT, fields[1]);
}

// service-area source
void RegionParser::parseServiceArea(Network* network, Region* region, const Fields& fields) const {
    requireRegion(region, fields);
    requireFields(fields, 2);
    // A name of no node is a fault on any line, even where the line then changes nothing.
    Node* source = node(*network, fields[1]);
    if (region->type() != Region::SERVICE) return;
    static_cast<ServiceArea*>(region)->setSource(source);
}

// virtual-district centre
void RegionParser::parseVirtualDistrict(Network* network, Region* region,
                                        const Fields& fields) const {
    requireRegion(region, fields);
    requireFields(fields, 2);
    Node* center = node(*network, fields[1]);
    if (region->type() != Region::VIRTUAL) return;
    static_cast<VirtualDistrict*>(region)->setCenter(center);
}
