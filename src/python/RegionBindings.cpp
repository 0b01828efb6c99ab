/*
 * Runs the registration of the region classes in two passes, one that creates the class objects
 * and one that fills in their members.
 */
#include "RegionBindings.h"

void bindings::declareRegionClasses(pybind11::module_& m) {
    // Region goes first because pybind11 looks up a base class while registering a derived one;
    // registering service_area before it would raise an error during import.
    declareRegion(m);
    declarePoint(m);
    declareBound(m);
    declareNodeSet(m);
    declareWaterDistributionArea(m);
    declareCSROptions(m);
    declarePartitionOptions(m);
    declareDistrictMeteringAreaVector(m);
    declareDistrictMeteringArea(m);
    declarePressureManagementArea(m);
    declareVirtualDistrict(m);
    declareVirtualDistrictVector(m);
    declareServiceArea(m);
    declareServiceAreaVector(m);
}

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
