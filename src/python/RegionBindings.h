// Registration of the region classes: the region wrappers, the bound and node-set values they
// take and give, the partitioning options and the lists that the generators return. The
// network owns every region wrapper; Python only ever holds references.
#pragma once

#include <pybind11/pybind11.h>

#include "Declared.h"

namespace bindings {

// Every region class, in base-before-derived order: the class objects, then their members.
void declareRegionClasses(pybind11::module_& m);
void bindRegionClasses(pybind11::module_& m);

void declareRegion(pybind11::module_& m);
void bindRegion(pybind11::module_& m);
void declarePoint(pybind11::module_& m);
void bindPoint(pybind11::module_& m);
void declareBound(pybind11::module_& m);
void bindBound(pybind11::module_& m);
void declareNodeSet(pybind11::module_& m);
void bindNodeSet(pybind11::module_& m);
void declareWaterDistributionArea(pybind11::module_& m);
void bindWaterDistributionArea(pybind11::module_& m);
void declareCSROptions(pybind11::module_& m);
void bindCSROptions(pybind11::module_& m);
void declarePartitionOptions(pybind11::module_& m);
void bindPartitionOptions(pybind11::module_& m);
void declareDistrictMeteringAreaVector(pybind11::module_& m);
void bindDistrictMeteringAreaVector(pybind11::module_& m);
void declareDistrictMeteringArea(pybind11::module_& m);
void bindDistrictMeteringArea(pybind11::module_& m);
void declarePressureManagementArea(pybind11::module_& m);
void bindPressureManagementArea(pybind11::module_& m);
void declareVirtualDistrict(pybind11::module_& m);
void bindVirtualDistrict(pybind11::module_& m);
void declareVirtualDistrictVector(pybind11::module_& m);
void bindVirtualDistrictVector(pybind11::module_& m);
void declareServiceArea(pybind11::module_& m);
void bindServiceArea(pybind11::module_& m);
void declareServiceAreaVector(pybind11::module_& m);
void bindServiceAreaVector(pybind11::module_& m);

} // namespace bindings
