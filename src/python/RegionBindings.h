// Registration of the region classes: the region wrappers, the bound and node-set values they
// take and give, the partitioning options and the lists that the generators return. The
// network owns every region wrapper; Python only ever holds references.
#pragma once

#include <pybind11/pybind11.h>

namespace bindings {

// Every region class, in base-before-derived order.
void bindRegionClasses(pybind11::module_& m);

void bindRegion(pybind11::module_& m);
void bindPoint(pybind11::module_& m);
void bindBound(pybind11::module_& m);
void bindNodeSet(pybind11::module_& m);
void bindWaterDistributionArea(pybind11::module_& m);
void bindCSROptions(pybind11::module_& m);
void bindPartitionOptions(pybind11::module_& m);
void bindDistrictMeteringAreaVector(pybind11::module_& m);
void bindDistrictMeteringArea(pybind11::module_& m);
void bindPressureManagementArea(pybind11::module_& m);
void bindVirtualDistrict(pybind11::module_& m);
void bindVirtualDistrictVector(pybind11::module_& m);
void bindServiceArea(pybind11::module_& m);
void bindServiceAreaVector(pybind11::module_& m);

} // namespace bindings
