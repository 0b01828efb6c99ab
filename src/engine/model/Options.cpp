/*
 * Holds the project's settings in arrays by kind (texts, codes, real values and times in seconds)
 * plus a table of report fields. The constructor fills in defaults, the setters check and convert
 * input text or numbers, and adjustOptions then settles options that depend on each other. The
 * text functions turn the same arrays back into input-file lines, undoing the setters' conversions
 * so that a saved value reads back the same. Some settings exist both as a text and as a code, and
 * whatever changes one has to keep the other in step.
 */
#include "Options.h"

#include <cfloat>
#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>

#include "Errors.h"
#include "Network.h"
#include "Pattern.h"
#include "TextUtilities.h"

// ---------------------------------------------------------------------------------------------
// Keyword tables

const char* const ResultFieldTable::nodeFieldNames[] = {
    "Elevation", "Head", "Pressure", "Demand", "Deficit", "Outflow", "Quality", nullptr};
// The position is the field number, because resetFields gives entry i to field i. The order must
// therefore match the numbering that callers pass to setField.
const char* const ResultFieldTable::linkFieldNames[] = {
    "Length",    "Diameter", "Flow Rate", "Leakage", "Velocity",
    "Head Loss", "State",    "Setting",   "Quality", nullptr};

const char* const Options::stringOptionKeywords[] = {"HYDRAULICS_FILE",
                                                     "",
                                                     "",
                                                     "MAP_FILE",
                                                     "HEADLOSS_MODEL",
                                                     "DEMAND_MODEL",
                                                     "LEAKAGE_MODEL",
                                                     "HYDRAULIC_SOLVER",
                                                     "STEP_SIZING",
                                                     "MATRIX_SOLVER",
                                                     "",
                                                     "QUALITY_MODEL",
                                                     "QUALITY_NAME",
                                                     "QUALITY_UNITS",
                                                     "",
                                                     nullptr};
const char* const Options::indexOptionKeywords[] = {"",
                                                    "FLOW_UNITS",
                                                    "PRESSURE_UNITS",
                                                    "MAXIMUM_TRIALS",
                                                    "IF_UNBALANCED",
                                                    "",
                                                    "DEMAND_PATTERN",
                                                    "",
                                                    "",
                                                    "",
                                                    "TRACE_NODE",
                                                    "",
                                                    "",
                                                    "",
                                                    "",
                                                    "",
                                                    "",
                                                    nullptr};
const char* const Options::valueOptionKeywords[] = {"SPECIFIC_GRAVITY",
                                                    "SPECIFIC_VISCOSITY",
                                                    "DEMAND_MULTIPLIER",
                                                    "MINIMUM_PRESSURE",
                                                    "SERVICE_PRESSURE",
                                                    "PRESSURE_EXPONENT",
                                                    "EMITTER_EXPONENT",
                                                    "LEAKAGE_COEFF1",
                                                    "LEAKAGE_COEFF2",
                                                    "RELATIVE_ACCURACY",
                                                    "HEAD_TOLERANCE",
                                                    "FLOW_TOLERANCE",
                                                    "FLOW_CHANGE_LIMIT",
                                                    "TIME_WEIGHT",
                                                    "SPECIFIC_DIFFUSIVITY",
                                                    "QUALITY_TOLERANCE",
                                                    "",
                                                    "",
                                                    "",
                                                    "",
                                                    "",
                                                    "",
                                                    "",
                                                    "",
                                                    "",
                                                    "",
                                                    nullptr};
const char* const Options::timeOptionKeywords[] = {"START_CLOCKTIME",
                                                   "HYDRAULIC_TIMESTEP",
                                                   "QUALITY_TIMESTEP",
                                                   "PATTERN_TIMESTEP",
                                                   "PATTERN_START",
                                                   "REPORT_TIMESTEP",
                                                   "REPORT_START",
                                                   "RULE_TIMESTEP",
                                                   "TOTAL_DURATION",
                                                   "REPORT_STATISTIC",
                                                   nullptr};

// The position in this table is the stored code: setIndexOptionByText saves the position it finds
// and keywordOf turns it back into the word, so "LPS" is 5. The order has to agree with the
// constants that setDefaults uses, such as GPM, and a new unit belongs before the null that ends
// the table.
const char* const Options::flowUnitsKeywords[] = {"CFS", "GPM", "MGD", "IMGD", "AFD",  "LPS",
                                                  "LPM", "MLD", "CMH", "CMD",  nullptr};
const char* const Options::pressureUnitsKeywords[] = {"PSI", "METERS", "PKA", nullptr};
const char* const Options::ifUnbalancedKeywords[] = {"STOP", "CONTINUE", nullptr};
// Used only to check a word, as are the demand, leakage and step-sizing tables: setStringOption
// stores the text itself, so no code depends on their order here.
const char* const Options::headLossModelKeywords[] = {"H-W", "D-W", "C-M", nullptr};
const char* const Options::demandModelKeywords[] = {"FIXED", "CONSTRAINED", "POWER", "LOGISTIC",
                                                    nullptr};
const char* const Options::leakageModelKeywords[] = {"NONE", "POWER", "FAVAD", nullptr};
const char* const Options::stepSizingKeywords[] = {"FULL", "RELAXATION", "LINESEARCH", nullptr};
// The position becomes QUAL_TYPE in setStringOption, so the order must match NOQUAL and CHEM and
// the types between them.
const char* const Options::qualModelKeywords[] = {"NONE", "AGE", "TRACE", "CHEMICAL", nullptr};
// The first three entries run parallel to NONE, AGE and TRACE in qualModelKeywords, because
// setStringOption uses the model's position as the units code: AGE is 1 and so is HRS, TRACE is 2
// and so is PCNT. Reordering one table without the other would give a model the wrong units.
const char* const Options::qualUnitsKeywords[] = {"", "HRS", "PCNT", "MG/L", "UG/L", nullptr};

namespace {

// Kinematic viscosity of water (ft^2/s) and molecular diffusivity of chlorine (ft^2/s): values
// above 0.001 are taken as multiples of these, as the input states them.
constexpr double WATER_VISCOSITY = 1.1e-5;
constexpr double CHLORINE_DIFFUSIVITY = 1.3e-8;
// Both reference values lie far below this limit and ordinary multiples, such as 1, far above it,
// so a single number shows which of the two forms it is in.
constexpr double RELATIVE_VALUE_THRESHOLD = 0.001;

// The column at which values start. Padding never cuts a longer keyword, so one of 26 characters
// or more would run into its value; the longest written here, "ROUGHNESS CORRELATION", has 21.
constexpr int KEYWORD_WIDTH = 26;

// What to write for a viscosity or diffusivity so that it reads back the same: the multiple of
// `reference` when the reader takes it as a multiple, else the value itself, which is then at or
// below the threshold and read as given (a small or negative multiple would be read as given).
double relativeValueText(double value, double reference) {
    // A viscosity of 1.1e-5 gives the multiple 1, which is written and later scaled back to
    // 1.1e-5. A viscosity of 5e-9 gives about 0.00045, which the reader would not scale, so 5e-9
    // itself is written.
    const double multiple = value / reference;
    return multiple > RELATIVE_VALUE_THRESHOLD && std::isfinite(multiple) ? multiple : value;
}

// An option set from outside may hold a code with no keyword; it is written as an empty value,
// which the reader skips, rather than read past the table.
std::string keywordOf(const char* const* table, int code) {
    if (code < 0) return "";
    // The tables carry no length, so the walk stops at the null: code 9 of the flow units gives
    // "CMD", while code 10 meets the end and gives an empty text.
    for (int i = 0; table[i]; ++i)
        if (i == code) return table[i];
    return "";
}

std::ostringstream newTextStream() {
    std::ostringstream out;
    // The classic locale keeps the output independent of the program's global locale, which could
    // otherwise group the digits of an integer such as 1000 and make it unreadable as a number.
    out.imbue(std::locale::classic());
    // Left alignment stays in force for the whole stream and puts the padding after the keyword.
    // The fixed four decimals do not reach real values passed to writeLine, since those go through
    // numberText.
    out << std::left << std::fixed << std::setprecision(4);
    return out;
}

// Takes texts and integers; a double picks the overload below, because a plain function wins over
// a template when both match exactly. The width applies to the next item only, so the keyword is
// padded and the value is not.
template <typename T> void writeLine(std::ostringstream& out, const char* keyword, const T& value) {
    out << std::setw(KEYWORD_WIDTH) << keyword << value << "\n";
}

// Real values keep the digits needed to read them back: a coefficient of 0.00001 must not be
// saved as 0.0000.
void writeLine(std::ostringstream& out, const char* keyword, double value) {
    out << std::setw(KEYWORD_WIDTH) << keyword << TextUtilities::numberText(value) << "\n";
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Report fields

ResultFieldTable::ResultFieldTable() { reset(); }

namespace {

// The loop goes by `count` and does not look for the closing null, so `names` must hold at least
// `count` entries.
void resetFields(ResultField* fields, const char* const* names, int count) {
    for (int i = 0; i < count; ++i) {
        fields[i].name = names[i];
        fields[i].precision = 3;
        fields[i].lowerLimit = DBL_MIN;
        fields[i].upperLimit = DBL_MAX;
    }
}

} // namespace

void ResultFieldTable::reset() {
    resetFields(nodeFields, nodeFieldNames, NODE_FIELDS);
    resetFields(linkFields, linkFieldNames, LINK_FIELDS);
}

// Changes only the settings that are given. For example, (NODE_FIELD, 2, 1, -1, -1, 50) turns
// Pressure on and sets its upper limit to 50, leaving the precision and the lower limit alone. It
// follows that a negative limit cannot be set here, while 0 can.
void ResultFieldTable::setField(int kind, int field, int enabled, int precision, double lower,
                                double upper) {
    ResultField* target = nullptr;
    // The range is checked against the table of the given kind, as the two differ in length. An
    // unknown kind or field leaves `target` null and the call does nothing.
    if (kind == NODE_FIELD && field >= 0 && field < NODE_FIELDS) target = &nodeFields[field];
    if (kind == LINK_FIELD && field >= 0 && field < LINK_FIELDS) target = &linkFields[field];
    if (!target) return;
    // A negative argument means "leave as it is".
    if (enabled >= 0) target->enabled = enabled != 0;
    if (precision >= 0) target->precision = precision;
    if (lower >= 0.0) target->lowerLimit = lower;
    if (upper >= 0.0) target->upperLimit = upper;
}

// ---------------------------------------------------------------------------------------------
// Defaults and adjustment

Options::Options() {
    // setDefaults does not touch this entry, so it gets its first value here, and a later call to
    // setDefaults keeps the statistic then in force.
    timeOptions[REPORT_STATISTIC] = 0;
    setDefaults();
}

// Writes the arrays directly, without the setters, so paired entries have to agree by hand: the
// model "NONE" goes with NOQUAL, and the units "MG/L" with MGL.
void Options::setDefaults() {
    stringOptions[HYD_FILE_NAME] = "";
    stringOptions[OUT_FILE_NAME] = "";
    stringOptions[RPT_FILE_NAME] = "";
    stringOptions[MAP_FILE_NAME] = "";
    stringOptions[HEADLOSS_MODEL] = "H-W";
    stringOptions[DEMAND_MODEL] = "FIXED";
    stringOptions[LEAKAGE_MODEL] = "NONE";
    stringOptions[HYD_SOLVER] = "GGA";
    stringOptions[STEP_SIZING] = "FULL";
    stringOptions[MATRIX_SOLVER] = "SPARSPAK";
    stringOptions[DEMAND_PATTERN_NAME] = "";
    stringOptions[QUAL_MODEL] = "NONE";
    stringOptions[QUAL_NAME] = "Chemical";
    stringOptions[QUAL_UNITS_NAME] = "MG/L";
    stringOptions[TRACE_NODE_NAME] = "";

    indexOptions[UNIT_SYSTEM] = US;
    indexOptions[FLOW_UNITS] = GPM;
    indexOptions[PRESSURE_UNITS] = PSI;
    indexOptions[MAX_TRIALS] = 100;
    indexOptions[IF_UNBALANCED] = STOP;
    indexOptions[HYD_FILE_MODE] = SCRATCH;
    // Indexes of network objects count from 0, so -1 stands for no object; energyOptionsText
    // relies on this when it decides whether to write a price pattern.
    indexOptions[DEMAND_PATTERN] = -1;
    indexOptions[ENERGY_PRICE_PATTERN] = -1;
    indexOptions[QUAL_TYPE] = NOQUAL;
    indexOptions[QUAL_UNITS] = MGL;
    indexOptions[TRACE_NODE] = -1;
    indexOptions[REPORT_SUMMARY] = 1;
    indexOptions[REPORT_ENERGY] = 0;
    indexOptions[REPORT_STATUS] = 0;
    indexOptions[REPORT_TRIALS] = 0;
    indexOptions[REPORT_NODES] = NONE;
    indexOptions[REPORT_LINKS] = NONE;

    valueOptions[SPEC_GRAVITY] = 1.0;
    // Stored in ft^2/s, not as a multiple. The same holds for the diffusivity below.
    valueOptions[KIN_VISCOSITY] = WATER_VISCOSITY;
    valueOptions[DEMAND_MULTIPLIER] = 1.0;
    valueOptions[MINIMUM_PRESSURE] = 0.0;
    valueOptions[SERVICE_PRESSURE] = 0.0;
    valueOptions[PRESSURE_EXPONENT] = 0.5;
    valueOptions[EMITTER_EXPONENT] = 0.5;
    valueOptions[LEAKAGE_COEFF1] = 0.0;
    valueOptions[LEAKAGE_COEFF2] = 0.0;
    valueOptions[RELATIVE_ACCURACY] = 0.0;
    valueOptions[HEAD_TOLERANCE] = 0.0;
    valueOptions[FLOW_TOLERANCE] = 0.0;
    valueOptions[FLOW_CHANGE_LIMIT] = 0.0;
    valueOptions[TIME_WEIGHT] = 0.0;
    valueOptions[MOLEC_DIFFUSIVITY] = CHLORINE_DIFFUSIVITY;
    valueOptions[QUAL_TOLERANCE] = 0.01;
    valueOptions[BULK_ORDER] = 1.0;
    valueOptions[WALL_ORDER] = 1.0;
    valueOptions[TANK_ORDER] = 1.0;
    valueOptions[BULK_COEFF] = 0.0;
    valueOptions[WALL_COEFF] = 0.0;
    valueOptions[LIMITING_CONCEN] = 0.0;
    valueOptions[ROUGHNESS_FACTOR] = 0.0;
    valueOptions[ENERGY_PRICE] = 0.0;
    valueOptions[PEAKING_CHARGE] = 0.0;
    // A percent, as the energy section states it ("GLOBAL EFFICIENCY 75") and as pump
    // efficiency curves give it.
    valueOptions[PUMP_EFFICIENCY] = 75.0;

    // All times are in seconds: 3600 is one hour and 300 five minutes. The quality and rule steps
    // start out no longer than the hydraulic step, as adjustOptions requires, and a duration of 0
    // means a single-period run.
    timeOptions[START_TIME] = 0;
    timeOptions[HYD_STEP] = 3600;
    timeOptions[QUAL_STEP] = 300;
    timeOptions[PATTERN_STEP] = 3600;
    timeOptions[PATTERN_START] = 0;
    timeOptions[REPORT_STEP] = 3600;
    timeOptions[REPORT_START] = 0;
    timeOptions[RULE_STEP] = 300;
    timeOptions[TOTAL_DURATION] = 0;

    reportFields.reset();
}

// Settles options that depend on one another. The setters look at one option at a time, so this
// has to run once all of them are set; changing a time option afterwards can break these relations
// again.
void Options::adjustOptions() {
    // Reporting cannot start after the run has ended: with a duration of 3600 and a report start
    // of 7200, the start goes back to 0. Equal values are kept.
    if (timeOptions[TOTAL_DURATION] < timeOptions[REPORT_START]) timeOptions[REPORT_START] = 0;
    // A single-period run has no time for water to travel.
    if (timeOptions[TOTAL_DURATION] == 0) indexOptions[QUAL_TYPE] = NOQUAL;
    // A quality step may not outlast the hydraulic step, so 7200 against 3600 becomes 3600. The
    // rule step below is limited in the same way, and shorter steps stay as they are.
    if (timeOptions[QUAL_STEP] > timeOptions[HYD_STEP])
        timeOptions[QUAL_STEP] = timeOptions[HYD_STEP];
    if (timeOptions[RULE_STEP] > timeOptions[HYD_STEP])
        timeOptions[RULE_STEP] = timeOptions[HYD_STEP];
    // Reporting trials implies reporting status, so a later save will contain both lines.
    if (indexOptions[REPORT_TRIALS] == 1) indexOptions[REPORT_STATUS] = 1;
}

// ---------------------------------------------------------------------------------------------
// Setters

int Options::setStringOption(StringOption option, const std::string& text) {
    using TextUtilities::findKeyword;
    // Stays null only in the cases that return from inside the switch; each case that breaks sets
    // a table, so the check after the switch has one to search.
    const char* const* keywords = nullptr;
    switch (option) {
    case HEADLOSS_MODEL: keywords = headLossModelKeywords; break;
    case DEMAND_MODEL: keywords = demandModelKeywords; break;
    case LEAKAGE_MODEL: keywords = leakageModelKeywords; break;
    case STEP_SIZING: keywords = stepSizingKeywords; break;
    case QUAL_MODEL: {
        // The result decides between a known model and a chemical's name. "Chlorine" is not in the
        // table, so it becomes the model "CHEMICAL" with the name "Chlorine" and units of MG/L.
        const int m = findKeyword(text, qualModelKeywords);
        if (m < 0) {
            // Any other word names the chemical that is simulated.
            stringOptions[QUAL_MODEL] = "CHEMICAL";
            // The units are reset along with the name, so a units option has to be applied after
            // the model, or it is lost.
            stringOptions[QUAL_NAME] = text;
            indexOptions[QUAL_TYPE] = CHEM;
            indexOptions[QUAL_UNITS] = MGL;
        } else {
            stringOptions[QUAL_MODEL] = text;
            indexOptions[QUAL_TYPE] = m;
            // For NONE, AGE and TRACE the name and units follow from the model: AGE stores the
            // name "AGE" and units code 1, which is HRS. The plain keyword CHEMICAL leaves the
            // name and units already set.
            if (m != CHEM) {
                stringOptions[QUAL_NAME] = text;
                indexOptions[QUAL_UNITS] = m;
            }
        }
        return 0;
    }
    case QUAL_NAME:
    case TRACE_NODE_NAME: stringOptions[option] = text; return 0;
    case QUAL_UNITS_NAME: {
        const int u = findKeyword(text, qualUnitsKeywords);
        if (u < 0) return InputError::INVALID_KEYWORD;
        // Only the two concentration units are stored. The other units in the table are accepted
        // without effect, because they come from the model and must not override it. The code is
        // what counts afterwards, since qualityOptionsText writes the units from it.
        if (u == MGL || u == UGL) indexOptions[QUAL_UNITS] = u;
        return 0;
    }
    case HYD_FILE_NAME:
    case OUT_FILE_NAME:
    case RPT_FILE_NAME:
    case MAP_FILE_NAME:
    case HYD_SOLVER:
    case MATRIX_SOLVER:
    // The pattern's name is not stored from here: setIndexOptionByText sets it together with the
    // index once the pattern is found, which keeps the two paired.
    case DEMAND_PATTERN_NAME: return 0;
    default: return InputError::INVALID_KEYWORD;
    }
    // The check comes before the store, so a rejected word leaves the previous choice in force.
    if (findKeyword(text, keywords) < 0) return InputError::INVALID_KEYWORD;
    stringOptions[option] = text;
    return 0;
}

// Turns a word, a count or an object's name into a code. Names are looked up in the network, so
// the pattern or node must already be there when its option is set.
int Options::setIndexOptionByText(IndexOption option, const std::string& text, Network* network) {
    using TextUtilities::findKeyword;
    // The upper-case copy serves the keyword tables only; object names are looked up and stored as
    // typed.
    const std::string upper = TextUtilities::toUpperCase(text);
    const char* const* keywords = nullptr;
    switch (option) {
    case FLOW_UNITS: keywords = flowUnitsKeywords; break;
    case PRESSURE_UNITS: keywords = pressureUnitsKeywords; break;
    case IF_UNBALANCED: keywords = ifUnbalancedKeywords; break;
    case MAX_TRIALS: {
        int trials = 0;
        // parseInteger refuses a count beyond 32 bits instead of wrapping it.
        if (!TextUtilities::parseInteger(text, trials) || trials <= 0)
            return InputError::INVALID_NUMBER;
        // Reached only with a count of 1 or more, so "0" and "-5" are refused and the old limit
        // stays.
        indexOptions[MAX_TRIALS] = trials;
        return 0;
    }
    case DEMAND_PATTERN: {
        if (!network) return InputError::UNDEFINED_OBJECT;
        const int index = network->indexOf(Element::PATTERN, text);
        // An unknown pattern is not an error: the call succeeds and the earlier index and name
        // stay. A trace node, by contrast, has to exist.
        if (index >= 0) {
            indexOptions[DEMAND_PATTERN] = index;
            stringOptions[DEMAND_PATTERN_NAME] = text;
        }
        return 0;
    }
    case TRACE_NODE: {
        if (!network) return InputError::UNDEFINED_OBJECT;
        const int index = network->indexOf(Element::NODE, text);
        if (index < 0) return InputError::UNDEFINED_OBJECT;
        // Index and name are set together. The index refers to the node within the network, while
        // the name is what qualityOptionsText saves.
        indexOptions[TRACE_NODE] = index;
        stringOptions[TRACE_NODE_NAME] = text;
        return 0;
    }
    // Options without a text form here are ignored with success. Returning also keeps a null table
    // from reaching the search below.
    default: return 0;
    }
    const int code = findKeyword(upper, keywords);
    if (code < 0) return InputError::INVALID_KEYWORD;
    // The position of the word is the code itself: "GPM" is second in its table and is stored as
    // 1.
    indexOptions[option] = code;
    return 0;
}

// States which values an option may take. setValueOption checks nothing itself, so the range has
// to be applied before that call. Zero must remain allowed for the four options listed, since it
// is their default.
TextUtilities::Range Options::valueRange(ValueOption option) {
    switch (option) {
    case RELATIVE_ACCURACY:
    case HEAD_TOLERANCE:
    case FLOW_TOLERANCE:
    case FLOW_CHANGE_LIMIT: return TextUtilities::Range::NON_NEGATIVE;
    default: return TextUtilities::Range::ANY;
    }
}

void Options::setValueOption(ValueOption option, double value) {
    // An input of 1 is stored as 1.1e-5 ft^2/s, while 1.1e-5 is stored unchanged. The comparison
    // is strict, so exactly 0.001 counts as a viscosity and not as a multiple.
    if (option == KIN_VISCOSITY && value > RELATIVE_VALUE_THRESHOLD) value *= WATER_VISCOSITY;
    // The same rule with the other reference: an input of 2 becomes 2.6e-8.
    if (option == MOLEC_DIFFUSIVITY && value > RELATIVE_VALUE_THRESHOLD)
        value *= CHLORINE_DIFFUSIVITY;
    valueOptions[option] = value;
}

void Options::setReportFieldOption(int kind, int field, int enabled, int precision, double lower,
                                   double upper) {
    reportFields.setField(kind, field, enabled, precision, lower, upper);
}

// ---------------------------------------------------------------------------------------------
// Texts for the input-file writer

std::string Options::hydraulicOptionsText() {
    std::ostringstream out = newTextStream();
    // Units are kept as codes and need keywordOf to become words again; the head loss model and
    // the step sizing are kept as words and go out directly.
    writeLine(out, "FLOW_UNITS", keywordOf(flowUnitsKeywords, indexOptions[FLOW_UNITS]));
    writeLine(out, "PRESSURE_UNITS",
              keywordOf(pressureUnitsKeywords, indexOptions[PRESSURE_UNITS]));
    writeLine(out, "HEADLOSS_MODEL", stringOptions[HEADLOSS_MODEL]);
    writeLine(out, "SPECIFIC_GRAVITY", valueOptions[SPEC_GRAVITY]);
    // Undoes the scaling in setValueOption; writing the stored number under a different rule would
    // change the viscosity a little more with each load and save.
    writeLine(out, "SPECIFIC_VISCOSITY",
              relativeValueText(valueOptions[KIN_VISCOSITY], WATER_VISCOSITY));
    out << "\n";
    writeLine(out, "MAXIMUM_TRIALS", indexOptions[MAX_TRIALS]);
    writeLine(out, "HEAD_TOLERANCE", valueOptions[HEAD_TOLERANCE]);
    writeLine(out, "FLOW_TOLERANCE", valueOptions[FLOW_TOLERANCE]);
    writeLine(out, "FLOW_CHANGE_LIMIT", valueOptions[FLOW_CHANGE_LIMIT]);
    // Zero is the default, so a missing line reads back as the same setting.
    if (valueOptions[RELATIVE_ACCURACY] > 0.0)
        writeLine(out, "RELATIVE_ACCURACY", valueOptions[RELATIVE_ACCURACY]);
    writeLine(out, "TIME_WEIGHT", valueOptions[TIME_WEIGHT]);
    writeLine(out, "STEP_SIZING", stringOptions[STEP_SIZING]);
    writeLine(out, "IF_UNBALANCED", keywordOf(ifUnbalancedKeywords, indexOptions[IF_UNBALANCED]));
    out << "\n";
    return out.str();
}

std::string Options::demandOptionsText() {
    std::ostringstream out = newTextStream();
    writeLine(out, "DEMAND_MODEL", stringOptions[DEMAND_MODEL]);
    // The name is written and not the index, because setIndexOptionByText finds the pattern by
    // name when the file is read.
    writeLine(out, "DEMAND_PATTERN", stringOptions[DEMAND_PATTERN_NAME]);
    writeLine(out, "DEMAND_MULTIPLIER", valueOptions[DEMAND_MULTIPLIER]);
    writeLine(out, "MINIMUM_PRESSURE", valueOptions[MINIMUM_PRESSURE]);
    writeLine(out, "SERVICE_PRESSURE", valueOptions[SERVICE_PRESSURE]);
    writeLine(out, "PRESSURE_EXPONENT", valueOptions[PRESSURE_EXPONENT]);
    out << "\n";
    writeLine(out, "LEAKAGE_MODEL", stringOptions[LEAKAGE_MODEL]);
    writeLine(out, "LEAKAGE_COEFF1", valueOptions[LEAKAGE_COEFF1]);
    writeLine(out, "LEAKAGE_COEFF2", valueOptions[LEAKAGE_COEFF2]);
    writeLine(out, "EMITTER_EXPONENT", valueOptions[EMITTER_EXPONENT]);
    return out.str();
}

// Writes only what the model needs. AGE and NONE get no line for name or units, since
// setStringOption derives both from the model when it reads the file.
std::string Options::qualityOptionsText() {
    std::ostringstream out = newTextStream();
    writeLine(out, "QUALITY_MODEL", stringOptions[QUAL_MODEL]);
    // The model text decides, not QUAL_TYPE: a steady-state run switches QUAL_TYPE off after
    // loading, and the constituent's name or trace node must still survive a save.
    if (stringOptions[QUAL_MODEL] == "CHEMICAL") {
        writeLine(out, "QUALITY_NAME", stringOptions[QUAL_NAME]);
        writeLine(out, "QUALITY_UNITS", keywordOf(qualUnitsKeywords, indexOptions[QUAL_UNITS]));
    } else if (stringOptions[QUAL_MODEL] == "TRACE") {
        writeLine(out, "TRACE_NODE", stringOptions[TRACE_NODE_NAME]);
    }
    writeLine(out, "SPECIFIC_DIFFUSIVITY",
              relativeValueText(valueOptions[MOLEC_DIFFUSIVITY], CHLORINE_DIFFUSIVITY));
    writeLine(out, "QUALITY_TOLERANCE", valueOptions[QUAL_TOLERANCE]);
    return out.str();
}

std::string Options::energyOptionsText(Network* network) {
    std::ostringstream out = newTextStream();
    writeLine(out, "GLOBAL EFFICIENCY ", valueOptions[PUMP_EFFICIENCY]);
    writeLine(out, "GLOBAL PRICE", valueOptions[ENERGY_PRICE]);
    const int pattern = indexOptions[ENERGY_PRICE_PATTERN];
    // Both bounds matter: -1 means that no price pattern is set, and an index at or past the
    // current count no longer refers to a pattern. In either case the line is left out.
    if (network && pattern >= 0 && pattern < network->count(Element::PATTERN))
        writeLine(out, "GLOBAL PATTERN", network->pattern(pattern)->name);
    writeLine(out, "DEMAND CHARGE", valueOptions[PEAKING_CHARGE]);
    return out.str();
}

// setValueOption stores these orders and coefficients without conversion, so they are written as
// they stand. A negative coefficient keeps its sign.
std::string Options::reactionOptionsText() {
    std::ostringstream out = newTextStream();
    writeLine(out, "ORDER BULK", valueOptions[BULK_ORDER]);
    writeLine(out, "ORDER WALL", valueOptions[WALL_ORDER]);
    writeLine(out, "ORDER TANK", valueOptions[TANK_ORDER]);
    writeLine(out, "GLOBAL BULK", valueOptions[BULK_COEFF]);
    writeLine(out, "GLOBAL WALL", valueOptions[WALL_COEFF]);
    writeLine(out, "LIMITING POTENTIAL", valueOptions[LIMITING_CONCEN]);
    writeLine(out, "ROUGHNESS CORRELATION", valueOptions[ROUGHNESS_FACTOR]);
    return out.str();
}

std::string Options::reportOptionsText() {
    std::ostringstream out = newTextStream();
    // The summary is the one report item that is on by default: leaving it out when it is off
    // would turn it back on when the file is read again.
    if (indexOptions[REPORT_SUMMARY] != 0)
        writeLine(out, "SUMMARY", "YES");
    else
        writeLine(out, "SUMMARY", "NO");
    // These three are off by default, so a line is needed only when they are on; leaving it out
    // reads back as off.
    if (indexOptions[REPORT_ENERGY] != 0) writeLine(out, "ENERGY", "YES");
    if (indexOptions[REPORT_STATUS] != 0) writeLine(out, "STATUS", "YES");
    if (indexOptions[REPORT_TRIALS] != 0) writeLine(out, "TRIALS", "YES");
    // Only ALL is written. Any other code, the default NONE included, leaves the line out.
    if (indexOptions[REPORT_NODES] == ALL) writeLine(out, "NODES", "ALL");
    if (indexOptions[REPORT_LINKS] == ALL) writeLine(out, "LINKS", "ALL");
    if (!stringOptions[RPT_FILE_NAME].empty()) writeLine(out, "FILE", stringOptions[RPT_FILE_NAME]);
    return out.str();
}

// Writes the times as they stand at the moment of the call, so after adjustOptions a shortened
// quality or rule step is saved in its shortened form, not as it was entered.
std::string Options::timeOptionsText() {
    using TextUtilities::secondsToTimeText;
    std::ostringstream out = newTextStream();
    writeLine(out, "TOTAL DURATION", secondsToTimeText(timeOptions[TOTAL_DURATION]));
    writeLine(out, "HYDRAULIC TIMESTEP", secondsToTimeText(timeOptions[HYD_STEP]));
    writeLine(out, "QUALITY TIMESTEP", secondsToTimeText(timeOptions[QUAL_STEP]));
    writeLine(out, "RULE TIMESTEP", secondsToTimeText(timeOptions[RULE_STEP]));
    writeLine(out, "PATTERN TIMESTEP", secondsToTimeText(timeOptions[PATTERN_STEP]));
    writeLine(out, "PATTERN START", secondsToTimeText(timeOptions[PATTERN_START]));
    writeLine(out, "REPORT TIMESTEP", secondsToTimeText(timeOptions[REPORT_STEP]));
    writeLine(out, "REPORT START", secondsToTimeText(timeOptions[REPORT_START]));
    writeLine(out, "START CLOCKTIME", secondsToTimeText(timeOptions[START_TIME]));
    return out.str();
}
