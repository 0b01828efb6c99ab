#include "Junction.h"

#include "DemandModel.h"
#include "Emitter.h"
#include "Network.h"
#include "Pattern.h"

Junction::Junction(const std::string& name) : Node(name) {}

Junction::~Junction() { delete emitter; }

bool Junction::refersTo(Element* other) {
    if (other == nullptr || other == this) return false;
    if (Node::refersTo(other)) return true;
    if (primaryDemand.timePattern && other == primaryDemand.timePattern) return true;
    for (const Demand& demand : demands) {
        if (demand.timePattern && other == demand.timePattern) return true;
    }
    return emitter && emitter->timePattern && other == emitter->timePattern;
}

void Junction::convertUnits(Network* network) {
    elevation /= network->ucf(Units::LENGTH);
    initialQuality /= network->ucf(Units::CONCEN);

    // A junction given only its own demand still needs one category for the solver.
    if (demands.empty()) demands.push_back(primaryDemand);
    double flowFactor = network->ucf(Units::FLOW);
    for (Demand& demand : demands) demand.baseDemand /= flowFactor;

    if (emitter) emitter->convertUnits(network);

    if (minimumPressure == UNSET_VALUE) {
        minimumPressure = network->option(Options::MINIMUM_PRESSURE);
    }
    if (fullPressure == UNSET_VALUE) {
        fullPressure = network->option(Options::SERVICE_PRESSURE);
    }
    double pressureFactor = network->ucf(Units::PRESSURE);
    minimumPressure /= pressureFactor;
    fullPressure /= pressureFactor;
}

void Junction::initialize(Network*) {
    quality = initialQuality;
    actualDemand = 0.0;
    outflow = 0.0;
    fixedGrade = false;
    // Starting midway through the pressure range keeps pressure-dependent demands away from
    // their flat ends in the first trial.
    head = elevation + 0.5 * (fullPressure - minimumPressure);
}

double Junction::findActualDemand(Network* network, double h, double& slope) {
    // Without a demand model (none is built before a simulator opens) the demand is fixed.
    if (network == nullptr || network->demandModel == nullptr) {
        slope = 0.0;
        return fullDemand;
    }
    return network->demandModel->findDemand(this, h - elevation, slope);
}

double Junction::findEmitterFlow(double h, double& slope) {
    slope = 0.0;
    if (emitter) return emitter->findFlowRate(h - elevation, slope);
    return 0.0;
}

bool Junction::isPressureDeficient(Network* network) {
    if (network == nullptr || network->demandModel == nullptr) return false;
    return network->demandModel->isPressureDeficient(this);
}
