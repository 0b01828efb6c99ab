// The analysis settings of one network as Python reads and writes them: typed access to the
// text, integer, real and time options, and the report-field table.
#pragma once

#include <string>

#include "AqObject.h"

class Network;

namespace AqNetwork {

class AqNetwork;

class AqOptions : public AqNetworkObject {
public:
    // The values equal the engine's option codes. A fixed underlying type: Python may build any
    // integer into one, which must be a valid value that the range checks then refuse.
    enum class UnitSystem { US, SI };
    enum class FlowUnits { US, GPM, MGD, IMGD, AFD, LPS, LPM, MLD, CMH, CMD };
    enum class PressureUnits { PSI, METERS, KPA };
    enum class FileMode { SCRATCH, USE, SAVE };
    enum class IfUnbalanced { STOP, CONTINUE };
    enum class QualType { NOQUAL, AGE, TRACE, CHEM };
    enum class QualUnits { NOUNITS, HRS, PCNT, MGL, UGL };
    enum class ReportedItems { NONE, ALL, SOME };
    enum StringOption : int {
        HYD_FILE_NAME,
        OUT_FILE_NAME,
        RPT_FILE_NAME,
        MAP_FILE_NAME,
        HEADLOSS_MODEL,
        DEMAND_MODEL,
        LEAKAGE_MODEL,
        HYD_SOLVER,
        STEP_SIZING,
        MATRIX_SOLVER,
        DEMAND_PATTERN_NAME,
        QUAL_MODEL,
        QUAL_NAME,
        QUAL_UNITS_NAME,
        TRACE_NODE_NAME
    };
    enum IndexOption : int {
        UNIT_SYSTEM,
        FLOW_UNITS,
        PRESSURE_UNITS,
        MAX_TRIALS,
        IF_UNBALANCED,
        HYD_FILE_MODE,
        DEMAND_PATTERN,
        ENERGY_PRICE_PATTERN,
        QUAL_TYPE,
        QUAL_UNITS,
        TRACE_NODE,
        REPORT_SUMMARY,
        REPORT_ENERGY,
        REPORT_STATUS,
        REPORT_TRIALS,
        REPORT_NODES,
        REPORT_LINKS
    };
    enum ValueOption : int {
        SPEC_GRAVITY,
        KIN_VISCOSITY,
        DEMAND_MULTIPLIER,
        MINIMUM_PRESSURE,
        SERVICE_PRESSURE,
        PRESSURE_EXPONENT,
        EMITTER_EXPONENT,
        LEAKAGE_COEFF1,
        LEAKAGE_COEFF2,
        RELATIVE_ACCURACY,
        HEAD_TOLERANCE,
        FLOW_TOLERANCE,
        FLOW_CHANGE_LIMIT,
        TIME_WEIGHT,
        MOLEC_DIFFUSIVITY,
        QUAL_TOLERANCE,
        BULK_ORDER,
        WALL_ORDER,
        TANK_ORDER,
        BULK_COEFF,
        WALL_COEFF,
        LIMITING_CONCEN,
        ROUGHNESS_FACTOR,
        ENERGY_PRICE,
        PEAKING_CHARGE,
        PUMP_EFFICIENCY
    };
    enum TimeOption : int {
        START_TIME,
        HYD_STEP,
        QUAL_STEP,
        PATTERN_STEP,
        PATTERN_START,
        REPORT_STEP,
        REPORT_START,
        RULE_STEP,
        TOTAL_DURATION,
        REPORT_STATISTIC
    };

    // The options of `network`; its units are recomputed here when a unit option changes.
    explicit AqOptions(::Network* network) : network(network) {}

    int getFlowUnits() const;
    int getPressureUnits() const;

    // Every selector is range-checked: a code that Python built from an integer outside the
    // enumeration raises std::invalid_argument (Python ValueError) and changes nothing.
    std::string query(StringOption option) const;
    int query(IndexOption option) const;
    double query(ValueOption option) const;
    int query(TimeOption option) const;

    // The text setters answer with the engine's input error number (0 when accepted) and leave
    // the option as it was when they refuse the text. A unit option's change reaches every
    // factor and label at once, so every value reads, writes and saves in the new units; one
    // that a curve's uses would need to scale in two ways is undone and raises
    // std::invalid_argument (Python ValueError) naming the curve and its uses.
    int set(StringOption option, const std::string& text);
    int set(IndexOption option, const std::string& text, const AqNetwork* names);
    void set(IndexOption option, int value);
    void set(ValueOption option, double value);
    void set(TimeOption option, int seconds);
    void setReportFieldOption(int kind, int field, int enabled, int precision, double lower,
                              double upper);

    // The network this view belongs to was cleared or loaded again.
    void detach() { network = nullptr; }

private:
    ::Network* engine() const;

    ::Network* network;
};

} // namespace AqNetwork
