#include "Units.h"

#include "Options.h"

namespace {

struct FlowUnit {
    const char* label;
    double factor;
};

const FlowUnit flowUnits[] = {
    {"CFS", 1.0},     {"GPM", 448.831}, {"MGD", 0.64632}, {"IMGD", 0.5382}, {"AFD", 1.9837},
    {"LPS", 28.317},  {"LPM", 1699.0},  {"MLD", 2.4466},  {"CMH", 101.94},  {"CMD", 2446.6}};

const double psiFactor = 0.4333;      // psi per foot of head
const double metresFactor = 0.3048;   // metres per foot
const double kpaFactor = 2.9876035;   // kilopascals per foot of head

} // namespace

Units::Units() {
    for (double& f : factors) f = 1.0;
    factors[FLOW] = 448.831;
    labels[FLOW] = "gpm";
    factors[PRESSURE] = psiFactor;
    labels[PRESSURE] = "psi";
    factors[CONCEN] = 0.0353145;
    labels[CONCEN] = "mg/L";
    setUnitSystem(false);
}

bool Units::setFlowUnits(int code) {
    if (code < 0 || code > 9) code = 0; // unknown codes act as CFS
    factors[FLOW] = flowUnits[code].factor;
    labels[FLOW] = flowUnits[code].label;
    return code >= Options::LPS;
}

void Units::setUnitSystem(bool si) {
    if (si) {
        factors[DIAMETER] = 304.8;
        labels[DIAMETER] = "mm";
        factors[LENGTH] = 0.3048;
        labels[LENGTH] = "m";
        factors[VOLUME] = 0.028317;
        labels[VOLUME] = "m3";
        factors[POWER] = 0.7457;
        labels[POWER] = "kw";
        factors[VELOCITY] = 0.3048;
        labels[VELOCITY] = "m/s";
        factors[HEADLOSS] = 1000.0;
        labels[HEADLOSS] = "m/km";
    } else {
        factors[DIAMETER] = 12.0;
        labels[DIAMETER] = "in";
        factors[LENGTH] = 1.0;
        labels[LENGTH] = "ft";
        factors[VOLUME] = 1.0;
        labels[VOLUME] = "ft3";
        factors[POWER] = 1.0;
        labels[POWER] = "hp";
        factors[VELOCITY] = 1.0;
        labels[VELOCITY] = "ft/s";
        factors[HEADLOSS] = 1000.0;
        labels[HEADLOSS] = "ft/kft";
    }
}

void Units::setPressureUnits(bool si, Options& options) {
    if (options.indexOption(Options::PRESSURE_UNITS) == Options::KPA) {
        factors[PRESSURE] = kpaFactor;
        labels[PRESSURE] = "kpa";
    } else if (si) {
        options.setIndexOption(Options::PRESSURE_UNITS, Options::METERS);
        factors[PRESSURE] = metresFactor;
        labels[PRESSURE] = "m";
    } else {
        options.setIndexOption(Options::PRESSURE_UNITS, Options::PSI);
        factors[PRESSURE] = psiFactor;
        labels[PRESSURE] = "psi";
    }
}

void Units::setUnits(Options& options) {
    const bool si = setFlowUnits(options.indexOption(Options::FLOW_UNITS));
    options.setIndexOption(Options::UNIT_SYSTEM, si ? Options::SI : Options::US);
    setPressureUnits(si, options);
    setUnitSystem(si);
}
