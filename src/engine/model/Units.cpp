/*
 * Keeps a conversion factor and a label per quantity, each factor being user units per internal
 * unit (feet, cfs). Input is divided by it: a level of 3.048 m / 0.3048 becomes 10 ft. The flow
 * unit in the options decides between US and metric for the rest, and setUnits writes the
 * resulting choices back into those options.
 */
#include "Units.h"

#include "Options.h"

namespace {

struct FlowUnit {
    const char* label;
    double factor;
};

// Indexed by flow unit code, so the rows must keep the order of the codes in Options, metric ones
// from LPS on.
const FlowUnit flowUnits[] = {{"CFS", 1.0},    {"GPM", 448.831}, {"MGD", 0.64632}, {"IMGD", 0.5382},
                              {"AFD", 1.9837}, {"LPS", 28.317},  {"LPM", 1699.0},  {"MLD", 2.4466},
                              {"CMH", 101.94}, {"CMD", 2446.6}};

const double psiFactor = 0.4333;    // psi per foot of head
const double metresFactor = 0.3048; // metres per foot
const double kpaFactor = 2.9876035; // kilopascals per foot of head

} // namespace

Units::Units() {
    for (double& f : factors) f = 1.0;
    set(FLOW, 448.831, "gpm");
    set(PRESSURE, psiFactor, "psi");
    set(CONCEN, 0.0353145, "mg/L");
    setUnitSystem(false);
}

// True when the unit is metric; the 9 is the table's last row and must move with it.
bool Units::setFlowUnits(int code) {
    if (code < 0 || code > 9) code = 0; // unknown codes act as CFS
    set(FLOW, flowUnits[code].factor, flowUnits[code].label);
    return code >= Options::LPS;
}

void Units::set(Quantity q, double factor, const char* label) {
    factors[q] = factor;
    labels[q] = label;
}

void Units::setUnitSystem(bool si) {
    if (si) {
        set(DIAMETER, 304.8, "mm");
        set(LENGTH, 0.3048, "m");
        set(VOLUME, 0.028317, "m3");
        set(POWER, 0.7457, "kw");
        set(VELOCITY, 0.3048, "m/s");
        set(HEADLOSS, 1000.0, "m/km");
    } else {
        set(DIAMETER, 12.0, "in");
        set(LENGTH, 1.0, "ft");
        set(VOLUME, 1.0, "ft3");
        set(POWER, 1.0, "hp");
        set(VELOCITY, 1.0, "ft/s");
        set(HEADLOSS, 1000.0, "ft/kft");
    }
}

// Kilopascals hold in either system; any other choice is overwritten to follow the flow units, so
// PSI with LPS becomes METERS.
void Units::setPressureUnits(bool si, Options& options) {
    if (options.indexOption(Options::PRESSURE_UNITS) == Options::KPA) {
        set(PRESSURE, kpaFactor, "kpa");
    } else if (si) {
        options.setIndexOption(Options::PRESSURE_UNITS, Options::METERS);
        set(PRESSURE, metresFactor, "m");
    } else {
        options.setIndexOption(Options::PRESSURE_UNITS, Options::PSI);
        set(PRESSURE, psiFactor, "psi");
    }
}

void Units::setUnits(Options& options) {
    const bool si = setFlowUnits(options.indexOption(Options::FLOW_UNITS));
    options.setIndexOption(Options::UNIT_SYSTEM, si ? Options::SI : Options::US);
    setPressureUnits(si, options);
    setUnitSystem(si);
}
