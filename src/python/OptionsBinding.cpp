/*
 * Exposes the option table to Python as `options`, read through overloads of `query` and written
 * through overloads of `set`. An option is named by an enum member, and the enum that member
 * belongs to selects the overload, which for `set` also fixes the kind of value: text, int or
 * double. declareOptions creates the class with its nested enums; bindOptions then adds the
 * methods. That order matters, because bindOptions fetches the registered class and its signatures
 * mention the enums.
 */
#include <string>

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "AqNetwork.h"
#include "AqOptions.h"
#include "Bindings.h"
#include "EngineText.h"

namespace py = pybind11;
using AqNetwork::AqOptions;

namespace {

// These enums list the choices an option can hold, while those in bindOptionSelectors name the
// options themselves. Some pairs differ in case alone: options.flow_units is the enum class
// registered here, and options.FLOW_UNITS is a member of index_option. int() turns a choice into
// the number that the int overload of `set` takes, as in options.set(options.FLOW_UNITS,
// int(options.LPS)).
void bindSmallEnumerations(py::class_<AqOptions>& cls) {
    // Passing cls as the scope nests the enum inside the Python class, and export_values also
    // copies its members there, so SI can be written options.unit_system.SI or options.SI.
    py::enum_<AqOptions::UnitSystem>(cls, "unit_system")
        .value("US", AqOptions::UnitSystem::US)
        .value("SI", AqOptions::UnitSystem::SI)
        .export_values();
    // A flow number means nothing without its unit: 10 in LPS is the same flow as 600 in LPM or 36
    // in CMH. Python code that reads flows can ask get_flow_units which one applies.
    py::enum_<AqOptions::FlowUnits>(cls, "flow_units",
                                    "Sets the units in which flow rates are expressed")
        .value("US", AqOptions::FlowUnits::US, "cubic feet per second")
        .value("GPM", AqOptions::FlowUnits::GPM, "gallons per minute")
        .value("MGD", AqOptions::FlowUnits::MGD, "million gallons per day")
        .value("IMGD", AqOptions::FlowUnits::IMGD, "Imperial MGD")
        .value("AFD", AqOptions::FlowUnits::AFD, "acre-feet per day")
        .value("LPS", AqOptions::FlowUnits::LPS, "liters per second")
        .value("LPM", AqOptions::FlowUnits::LPM, "liters per minute")
        .value("MLD", AqOptions::FlowUnits::MLD, "million liters per day")
        .value("CMH", AqOptions::FlowUnits::CMH, "cubic meters per hour")
        .value("CMD", AqOptions::FlowUnits::CMD, "cubic meters per day")
        .export_values();
    py::enum_<AqOptions::PressureUnits>(cls, "pressure_units")
        .value("PSI", AqOptions::PressureUnits::PSI)
        .value("METERS", AqOptions::PressureUnits::METERS)
        .value("KPA", AqOptions::PressureUnits::KPA)
        .export_values();
    py::enum_<AqOptions::FileMode>(cls, "file_mode")
        .value("SCRATCH", AqOptions::FileMode::SCRATCH)
        .value("USE", AqOptions::FileMode::USE)
        .value("SAVE", AqOptions::FileMode::SAVE)
        .export_values();
    py::enum_<AqOptions::IfUnbalanced>(cls, "if_unbalanced")
        .value("STOP", AqOptions::IfUnbalanced::STOP)
        .value("CONTINUE", AqOptions::IfUnbalanced::CONTINUE)
        .export_values();
    py::enum_<AqOptions::QualType>(cls, "qualily_type")
        .value("NOQUAL", AqOptions::QualType::NOQUAL)
        .value("AGE", AqOptions::QualType::AGE)
        .value("TRACE", AqOptions::QualType::TRACE)
        .value("CHEM", AqOptions::QualType::CHEM)
        .export_values();
    py::enum_<AqOptions::QualUnits>(cls, "quality_units")
        .value("NOUNITS", AqOptions::QualUnits::NOUNITS)
        .value("HRS", AqOptions::QualUnits::HRS)
        .value("PCNT", AqOptions::QualUnits::PCNT)
        .value("MGL", AqOptions::QualUnits::MGL)
        .value("UGL", AqOptions::QualUnits::UGL)
        .export_values();
    // The exported NONE is an ordinary enum member, unrelated to Python's None; the upper-case
    // spelling matters, since None is a keyword and could not be written as options.None.
    py::enum_<AqOptions::ReportedItems>(cls, "reported_items")
        .value("NONE", AqOptions::ReportedItems::NONE)
        .value("ALL", AqOptions::ReportedItems::ALL)
        .value("SOME", AqOptions::ReportedItems::SOME)
        .export_values();
}

// pybind11 does not convert a member of one bound enum into another, so a selector matches only
// the overloads that take its own enum type. A new option therefore belongs in the enum whose
// `set` overload accepts its kind of value; under another enum, the call would reach a different
// C++ overload or fail to match.
void bindOptionSelectors(py::class_<AqOptions>& cls) {
    // Some settings appear here by name and in index_option by number: TRACE_NODE_NAME takes text
    // through the string overload, while TRACE_NODE takes an int. Both spellings are exported onto
    // the class, so the _NAME suffix is what keeps them apart.
    py::enum_<AqOptions::StringOption>(cls, "string_option", "Different string option")
        .value("HYD_FILE_NAME", AqOptions::HYD_FILE_NAME,
               "Name of binary file containing hydraulic results")
        .value("OUT_FILE_NAME", AqOptions::OUT_FILE_NAME,
               "Name of binary file containing simulation results")
        .value("RPT_FILE_NAME", AqOptions::RPT_FILE_NAME,
               "Name of text file containing output report")
        .value("MAP_FILE_NAME", AqOptions::MAP_FILE_NAME,
               "Name of text file containing nodal coordinates")
        .value("HEADLOSS_MODEL", AqOptions::HEADLOSS_MODEL, "Name of head loss model used")
        .value("DEMAND_MODEL", AqOptions::DEMAND_MODEL, "Name of nodal demand model used")
        .value("LEAKAGE_MODEL", AqOptions::LEAKAGE_MODEL, "Name of pipe leakage model used")
        .value("HYD_SOLVER", AqOptions::HYD_SOLVER, "Name of hydraulic solver method")
        .value("STEP_SIZING", AqOptions::STEP_SIZING, "Name of Newton step size method")
        .value("MATRIX_SOLVER", AqOptions::MATRIX_SOLVER, "Name of sparse matrix eqn. solver")
        .value("DEMAND_PATTERN_NAME", AqOptions::DEMAND_PATTERN_NAME,
               "Name of global demand pattern")
        .value("QUAL_MODEL", AqOptions::QUAL_MODEL, "Name of water quality model used")
        .value("QUAL_NAME", AqOptions::QUAL_NAME, "Name of water quality constituent")
        .value("QUAL_UNITS_NAME", AqOptions::QUAL_UNITS_NAME, "Name of water quality units")
        .value("TRACE_NODE_NAME", AqOptions::TRACE_NODE_NAME, "Name of node for source tracing")
        .export_values();
    // These take an int, or text together with a network in the three-argument form of `set`.
    // options.set(options.MAX_TRIALS, 40) matches the int overload, but 40.0 raises a TypeError
    // because pybind11 does not turn a float into an int.
    py::enum_<AqOptions::IndexOption>(cls, "index_option", "Different index option")
        .value("UNIT_SYSTEM", AqOptions::UNIT_SYSTEM, "Choice of units system")
        .value("FLOW_UNITS", AqOptions::FLOW_UNITS, "Choice of flow rate units")
        .value("PRESSURE_UNITS", AqOptions::PRESSURE_UNITS, "Choice of pressure units")
        .value("MAX_TRIALS", AqOptions::MAX_TRIALS, "Maximum hydraulic trials")
        .value("IF_UNBALANCED", AqOptions::IF_UNBALANCED,
               "Stop or continue if network is unbalanced")
        .value("HYD_FILE_MODE", AqOptions::HYD_FILE_MODE, "Binary hydraulics file mode")
        .value("DEMAND_PATTERN", AqOptions::DEMAND_PATTERN, "Global demand pattern index")
        .value("ENERGY_PRICE_PATTERN", AqOptions::ENERGY_PRICE_PATTERN,
               "Global energy price pattern index")
        .value("QUAL_TYPE", AqOptions::QUAL_TYPE, "Type of water quality analysis")
        .value("QUAL_UNITS", AqOptions::QUAL_UNITS, "Units of the quality constituent")
        .value("TRACE_NODE", AqOptions::TRACE_NODE, "Node index for source tracing")
        .value("REPORT_SUMMARY", AqOptions::REPORT_SUMMARY, "report input/output summary")
        .value("REPORT_ENERGY", AqOptions::REPORT_ENERGY, "report energy usage")
        .value("REPORT_STATUS", AqOptions::REPORT_STATUS, "report system status")
        .value("REPORT_TRIALS", AqOptions::REPORT_TRIALS, "report result of each trial")
        .value("REPORT_NODES", AqOptions::REPORT_NODES, "report node results")
        .value("REPORT_LINKS", AqOptions::REPORT_LINKS, "report link results")
        .export_values();
    // These are set as doubles, and a Python int is accepted and widened, so 1 arrives as 1.0.
    // RELATIVE_ACCURACY is a ratio, not a flow: changes of 0.1 and 0.2 on flows of 100 and 200
    // give 0.3 / 300 = 0.001.
    py::enum_<AqOptions::ValueOption>(cls, "value_option", "Different value option")
        .value("SPEC_GRAVITY", AqOptions::SPEC_GRAVITY, "Specific Gravity")
        .value("KIN_VISCOSITY", AqOptions::KIN_VISCOSITY, "Kinematic viscosity")
        .value("DEMAND_MULTIPLIER", AqOptions::DEMAND_MULTIPLIER, "Global base demand multiplier")
        .value("MINIMUM_PRESSURE", AqOptions::MINIMUM_PRESSURE,
               "Global minimum pressure to supply demand")
        .value("SERVICE_PRESSURE", AqOptions::SERVICE_PRESSURE,
               "Global pressure to supply full demand")
        .value("PRESSURE_EXPONENT", AqOptions::PRESSURE_EXPONENT,
               "Global exponent for power function demands")
        .value("EMITTER_EXPONENT", AqOptions::EMITTER_EXPONENT,
               "Global exponent in emitter discharge formula")
        .value("LEAKAGE_COEFF1", AqOptions::LEAKAGE_COEFF1, "")
        .value("LEAKAGE_COEFF2", AqOptions::LEAKAGE_COEFF2, "")
        .value("RELATIVE_ACCURACY", AqOptions::RELATIVE_ACCURACY,
               "sum of all |flow changes| / sum of all |flows|")
        .value("HEAD_TOLERANCE", AqOptions::HEAD_TOLERANCE,
               "Convergence tolerance for head loss balance")
        .value("FLOW_TOLERANCE", AqOptions::FLOW_TOLERANCE,
               "Convergence tolerance for flow balance")
        .value("FLOW_CHANGE_LIMIT", AqOptions::FLOW_CHANGE_LIMIT,
               "Max. flow change for convergence")
        .value("TIME_WEIGHT", AqOptions::TIME_WEIGHT, "Time weighting for variable head tanks")
        .value("MOLEC_DIFFUSIVITY", AqOptions::MOLEC_DIFFUSIVITY,
               "Chemical's molecular diffusivity")
        .value("QUAL_TOLERANCE", AqOptions::QUAL_TOLERANCE,
               "Tolerance for water quality comparisons")
        .value("BULK_ORDER", AqOptions::BULK_ORDER, "Order of all bulk flow reactions in pipes")
        .value("WALL_ORDER", AqOptions::WALL_ORDER, "Order of all pipe wall reactions")
        .value("TANK_ORDER", AqOptions::TANK_ORDER, "Order of all bulk water reactions in tanks")
        .value("BULK_COEFF", AqOptions::BULK_COEFF, "Global rate coefficient for bulk reactions")
        .value("WALL_COEFF", AqOptions::WALL_COEFF, "Global rate coefficient for wall reactions")
        .value("LIMITING_CONCEN", AqOptions::LIMITING_CONCEN,
               "Maximum concentration for growth reactions")
        .value("ROUGHNESS_FACTOR", AqOptions::ROUGHNESS_FACTOR,
               "Relates wall reaction coeff. to pipe roughness")
        .value("ENERGY_PRICE", AqOptions::ENERGY_PRICE, "Global energy price")
        .value("PEAKING_CHARGE", AqOptions::PEAKING_CHARGE, "Fixed energy charge per peak kw")
        .value("PUMP_EFFICIENCY", AqOptions::PUMP_EFFICIENCY, "Global pump efficiency (percent)")
        .export_values();
    // Set as whole numbers through the TimeOption overload. REPORT_STATISTIC belongs to this enum
    // although it selects a way of reporting and not a time, so it too goes through that overload
    // and not the one for index options.
    py::enum_<AqOptions::TimeOption>(cls, "time_option")
        .value("START_TIME", AqOptions::START_TIME, "Starting time of day")
        .value("HYD_STEP", AqOptions::HYD_STEP, "Hydraulic simulation time step")
        .value("QUAL_STEP", AqOptions::QUAL_STEP, "Water quality simulation time step")
        .value("PATTERN_STEP", AqOptions::PATTERN_STEP, "Global time interval for time patterns")
        .value("PATTERN_START", AqOptions::PATTERN_START,
               "Time of day at which all time patterns start")
        .value("REPORT_STEP", AqOptions::REPORT_STEP, "Reporting time step")
        .value("REPORT_START", AqOptions::REPORT_START, "Simulation time at which reporting begins")
        .value("RULE_STEP", AqOptions::RULE_STEP, "Time step used to evaluate control rules")
        .value("TOTAL_DURATION", AqOptions::TOTAL_DURATION, "Total simulation duration")
        .value("REPORT_STATISTIC", AqOptions::REPORT_STATISTIC,
               "How results are reported (min, max, range)")
        .export_values();
}

} // namespace

// Registers the type and all its enums but no methods. The local cls is only a handle; the module
// keeps the class alive after this returns, which is what lets bindOptions find it again.
void bindings::declareOptions(py::module_& m) {
    py::class_<AqOptions> cls(m, "options");
    bindSmallEnumerations(cls);
    bindOptionSelectors(cls);
}

// Runs after declareOptions. AqNetwork should be registered by then as well, since one `set`
// overload takes a network and its signature would otherwise show the raw C++ type name.
void bindings::bindOptions(py::module_&) {
    // Python reaches the options only through network.options, which keeps the network alive.
    auto cls = declared<AqOptions>();

    using StringOption = AqOptions::StringOption;
    using IndexOption = AqOptions::IndexOption;
    using ValueOption = AqOptions::ValueOption;
    using TimeOption = AqOptions::TimeOption;
    // pybind11 tries overloads of one name in the order they are defined and takes the first whose
    // arguments all convert. options.query(options.MAX_TRIALS) fails on the string overload,
    // because MAX_TRIALS is an index_option, and matches the next one. overload_cast picks one C++
    // overload by its parameter types, with py::const_ for the const ones; methods passed as a
    // bare pointer, such as getFlowUnits, would need it too if they gained an overload.
    cls.def("get_flow_units", &AqOptions::getFlowUnits, "Query flow units")
        .def("get_pressure_units", &AqOptions::getPressureUnits, "Query pressure units")
        .def(
            "query",
            [](const AqOptions& o, StringOption option) {
                // The text goes through engineText instead of pybind11's own string conversion,
                // which decodes as UTF-8 and raises on bytes that are not valid UTF-8.
                return bindings::engineText(o.query(option));
            },
            "Query string option")
        .def("query", py::overload_cast<IndexOption>(&AqOptions::query, py::const_),
             "Query index option")
        .def("query", py::overload_cast<ValueOption>(&AqOptions::query, py::const_),
             "Query value option")
        .def("query", py::overload_cast<TimeOption>(&AqOptions::query, py::const_),
             "Query time option")
        .def(
            "set",
            [](AqOptions& o, StringOption option, const bindings::EngineText& text) {
                // The Python argument has already become an EngineText when the lambda runs, and
                // `set` receives its bytes member. If that conversion fails, no other overload
                // takes a string_option, so the caller gets a TypeError.
                return o.set(option, text.bytes);
            },
            "Set string option")
        .def(
            "set",
            [](AqOptions& o, IndexOption option, const bindings::EngineText& text,
               const AqNetwork::AqNetwork* network) { return o.set(option, text.bytes, network); },
            "Set index option")
        .def("set", py::overload_cast<IndexOption, int>(&AqOptions::set), "Set index option")
        .def("set", py::overload_cast<ValueOption, double>(&AqOptions::set), "Set value option")
        .def("set", py::overload_cast<TimeOption, int>(&AqOptions::set), "Set time option")
        .def("set_report_field_option", &AqOptions::setReportFieldOption, "Set report field");
}
