/*
 * Registers the region classes in one fixed order, with bindRegion first because pybind11 rejects
 * a derived class whose base is still unknown.
 */
#include "RegionBindings.h"

void bindings::bindRegionClasses(pybind11::module_& m) {
    bindRegion(m);
    bindPoint(m);
    bindBound(m);
    bindNodeSet(m);
    bindWaterDistributionArea(m);
    bindCSROptions(m);
    bindPartitionOptions(m);
    bindDistrictMeteringAreaVector(m);
    bindDistrictMeteringArea(m);
    bindPressureManagementArea(m);
    bindVirtualDistrict(m);
    bindVirtualDistrictVector(m);
    bindServiceArea(m);
    bindServiceAreaVector(m);
}
