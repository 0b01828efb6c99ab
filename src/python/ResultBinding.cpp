/*
 * Exposes the per-node, per-link and per-pump result objects to Python as read-only views. Each
 * property calls a C++ getter when it is read, so nothing is stored on the Python side. The
 * classes are registered before their members are added, and none gets a constructor here, so
 * scripts receive results and do not create them.
 */
#include <memory>

#include <pybind11/pybind11.h>

#include "AqLinkEPSResult.h"
#include "AqNodeEPSResult.h"
#include "AqPumpEnergyEPSResult.h"
#include "Bindings.h"

namespace py = pybind11;
using AqNetwork::AqLinkEPSResult;
using AqNetwork::AqNodeEPSResult;
using AqNetwork::AqPumpEnergyEPSResult;

void bindings::declareResults(py::module_& m) {
    // The shared_ptr holder lets Python share ownership with the C++ lists that carry these
    // results. It has to stay a shared_ptr, because the snapshot's result lists store their
    // entries as shared_ptr and pybind11 converts those through a matching holder.
    py::class_<AqNodeEPSResult, std::shared_ptr<AqNodeEPSResult>>(m, "node_result");
    py::class_<AqLinkEPSResult, std::shared_ptr<AqLinkEPSResult>>(m, "link_result");
    py::class_<AqPumpEnergyEPSResult, std::shared_ptr<AqPumpEnergyEPSResult>>(m,
                                                                              "pump_energy_result");
}

void bindings::bindResults(py::module_&) {
    declared<AqNodeEPSResult, std::shared_ptr<AqNodeEPSResult>>()
        .def_property_readonly("index", &AqNodeEPSResult::index, "Node index, unique key")
        .def_property_readonly("head", &AqNodeEPSResult::head, "Hydraulic head")
        .def_property_readonly("pressure", &AqNodeEPSResult::pressure,
                               "Pressure = head - elevation")
        .def_property_readonly("actual_demand", &AqNodeEPSResult::actualDemand,
                               "Actual demand delivered")
        .def_property_readonly("demand_deficit", &AqNodeEPSResult::demandDeficit,
                               "Demand deficit = fullDemand - actualDemand")
        .def_property_readonly("outflow", &AqNodeEPSResult::outflow,
                               "Total out flow = demand + emitter + leakage flow")
        .def_property_readonly("quality", &AqNodeEPSResult::quality, "Water quality concentration");

    // The Python names are what scripts depend on, and headLoss is spelled in camel case, unlike
    // the other link properties.
    declared<AqLinkEPSResult, std::shared_ptr<AqLinkEPSResult>>()
        .def_property_readonly("index", &AqLinkEPSResult::index, "Link index, unique key")
        .def_property_readonly("flow", &AqLinkEPSResult::flow, "Flow rate, per time point")
        .def_property_readonly("leakage", &AqLinkEPSResult::leakage, "Leakage rate, per time point")
        .def_property_readonly("velocity", &AqLinkEPSResult::velocity, "Velocity, per time point")
        .def_property_readonly("headLoss", &AqLinkEPSResult::headLoss, "Head loss, per time point")
        .def_property_readonly("status", &AqLinkEPSResult::status, "Current status, per time point")
        .def_property_readonly("setting", &AqLinkEPSResult::setting,
                               "Current setting, per time point")
        .def_property_readonly("quality", &AqLinkEPSResult::quality,
                               "Average quality concentration, per time point");

    // Several Python names differ from the getters behind them: kwhrs_per_cfs reads kwhPerFlow,
    // kwhrs reads averageKw, max_kwatts reads peakKw and total_cost_per_day reads costPerDay.
    // Search for both names when changing one.
    declared<AqPumpEnergyEPSResult, std::shared_ptr<AqPumpEnergyEPSResult>>()
        .def_property_readonly("index", &AqPumpEnergyEPSResult::index, "Pump index, unique key")
        .def_property_readonly("online_percent", &AqPumpEnergyEPSResult::onlinePercent)
        .def_property_readonly("efficiency", &AqPumpEnergyEPSResult::efficiency,
                               "Total time wtd. efficiency")
        .def_property_readonly("kwhrs_per_cfs", &AqPumpEnergyEPSResult::kwhPerFlow,
                               "Total kw-hrs per cfs of flow")
        .def_property_readonly("kwhrs", &AqPumpEnergyEPSResult::averageKw)
        .def_property_readonly("max_kwatts", &AqPumpEnergyEPSResult::peakKw, "Maximum kw consumed")
        .def_property_readonly("total_cost_per_day", &AqPumpEnergyEPSResult::costPerDay,
                               "Total pumping cost per day");
}
