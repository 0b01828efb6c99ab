// Every analysis setting of one network: model names, units, solver limits and tolerances,
// water-quality choices, energy prices, reaction defaults, times and the report selection.
#pragma once

#include <cstdint>
#include <string>

#include "TextUtilities.h"

class Network;

// One field of the node or link result tables of the report.
struct ResultField {
    std::string name;
    std::string units;
    bool enabled = false;
    int32_t precision = 3; // decimals
    double lowerLimit = 0.0;
    double upperLimit = 0.0;
};

// The node and link fields of the report, each with its precision and reporting limits.
class ResultFieldTable {
public:
    enum { NODE_FIELDS = 7, LINK_FIELDS = 9 };
    enum FieldKind { NODE_FIELD, LINK_FIELD };

    // Field names as the report shows them and the [REPORT] section names them; null-ended.
    static const char* const nodeFieldNames[NODE_FIELDS + 1];
    static const char* const linkFieldNames[LINK_FIELDS + 1];

    ResultFieldTable();
    void reset();
    void setField(int kind, int field, int enabled, int precision, double lower, double upper);

    ResultField nodeFields[NODE_FIELDS];
    ResultField linkFields[LINK_FIELDS];
};

class Options {
public:
    enum StringOption {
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
        TRACE_NODE_NAME,
        MAX_STRING_OPTIONS
    };
    enum IndexOption {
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
        REPORT_LINKS,
        MAX_INDEX_OPTIONS
    };
    enum ValueOption {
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
        PUMP_EFFICIENCY,
        MAX_VALUE_OPTIONS
    };
    enum TimeOption {
        START_TIME,
        HYD_STEP,
        QUAL_STEP,
        PATTERN_STEP,
        PATTERN_START,
        REPORT_STEP,
        REPORT_START,
        RULE_STEP,
        TOTAL_DURATION,
        REPORT_STATISTIC,
        MAX_TIME_OPTIONS
    };

    enum UnitSystem { US, SI };
    enum FlowUnits { CFS, GPM, MGD, IMGD, AFD, LPS, LPM, MLD, CMH, CMD };
    enum PressureUnits { PSI, METERS, KPA };
    enum IfUnbalanced { STOP, CONTINUE };
    enum FileMode { SCRATCH, USE, SAVE };
    enum QualType { NOQUAL, AGE, TRACE, CHEM };
    enum QualUnits { NOUNITS, HRS, PCNT, MGL, UGL };
    enum ReportedItems { NONE, ALL, SOME };

    // Keywords that set each option by name in the [OPTIONS] and [TIMES] sections, indexed by
    // the option; "" for an option that has none. Each table ends with a null entry.
    static const char* const stringOptionKeywords[MAX_STRING_OPTIONS + 1];
    static const char* const indexOptionKeywords[MAX_INDEX_OPTIONS + 1];
    static const char* const valueOptionKeywords[MAX_VALUE_OPTIONS + 1];
    static const char* const timeOptionKeywords[MAX_TIME_OPTIONS + 1];

    // Keywords of the option values, in code order; null-ended.
    static const char* const flowUnitsKeywords[];
    static const char* const pressureUnitsKeywords[]; // kilopascals are spelled "PKA"
    static const char* const ifUnbalancedKeywords[];
    static const char* const headLossModelKeywords[];
    static const char* const demandModelKeywords[];
    static const char* const leakageModelKeywords[];
    static const char* const stepSizingKeywords[];
    static const char* const qualModelKeywords[];
    static const char* const qualUnitsKeywords[];

    Options();
    void setDefaults();
    void adjustOptions();

    std::string stringOption(StringOption option) const { return stringOptions[option]; }
    int indexOption(IndexOption option) const { return indexOptions[option]; }
    double valueOption(ValueOption option) const { return valueOptions[option]; }
    int timeOption(TimeOption option) const { return timeOptions[option]; }

    // The text setters answer with an input error number (0 when the text was accepted).
    int setStringOption(StringOption option, const std::string& text);
    int setIndexOptionByText(IndexOption option, const std::string& text, Network* network);
    void setIndexOption(IndexOption option, int value) { indexOptions[option] = value; }
    void setValueOption(ValueOption option, double value);
    // The values the reader accepts for an option: a convergence limit below 0 could never be
    // met, so that every solve would fail.
    static TextUtilities::Range valueRange(ValueOption option);
    void setTimeOption(TimeOption option, int seconds) { timeOptions[option] = seconds; }
    void setReportFieldOption(int kind, int field, int enabled, int precision, double lower,
                              double upper);

    // Sections of the input file as the writer writes them.
    std::string hydraulicOptionsText();
    std::string demandOptionsText();
    std::string qualityOptionsText();
    std::string energyOptionsText(Network* network);
    std::string reactionOptionsText();
    std::string reportOptionsText();
    std::string timeOptionsText();

    std::string stringOptions[MAX_STRING_OPTIONS];
    int32_t indexOptions[MAX_INDEX_OPTIONS] = {};
    double valueOptions[MAX_VALUE_OPTIONS] = {};
    int32_t timeOptions[MAX_TIME_OPTIONS] = {}; // s
    ResultFieldTable reportFields;
};
