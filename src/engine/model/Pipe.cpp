#include "Pipe.h"

#include <cmath>

#include "HeadLossModel.h"
#include "LeakageModel.h"
#include "Network.h"

Pipe::Pipe(const std::string& name) : Link(name) {}

namespace {

HeadLossModel* headLossModelOf(Network* network) {
    // The model is built when the hydraulic simulator opens; asking for head losses before that
    // is a fault of the caller, not a pipe without friction.
    if (!network->headLossModel) throw SystemError(SystemError::HEADLOSS_MODEL_NOT_CREATED);
    return network->headLossModel;
}

} // namespace

void Pipe::convertUnits(Network* network) {
    diameter /= network->ucf(Units::DIAMETER);
    length /= network->ucf(Units::LENGTH);
    lossFactor = minorLossFactor(lossCoeff, diameter);

    // Darcy-Weisbach roughness is given in thousandths of the length unit.
    if (usesDarcyWeisbach(network)) roughness = roughness / network->ucf(Units::LENGTH) / 1000.0;

    if (leakCoeff1 == UNSET_VALUE) leakCoeff1 = network->option(Options::LEAKAGE_COEFF1);
    if (leakCoeff2 == UNSET_VALUE) leakCoeff2 = network->option(Options::LEAKAGE_COEFF2);
    if (bulkCoeff == UNSET_VALUE) bulkCoeff = network->option(Options::BULK_COEFF);
    if (wallCoeff == UNSET_VALUE) wallCoeff = network->option(Options::WALL_COEFF);
}

bool Pipe::isReactive() const { return bulkCoeff != 0.0 || wallCoeff != 0.0; }

// A first guess of one foot per second.
void Pipe::setInitFlow() { flow = area(); }

void Pipe::setInitStatus(int newStatus) { initialStatus = newStatus; }

void Pipe::setInitSetting(double value) { initialStatus = value != 0.0 ? LINK_OPEN : LINK_CLOSED; }

void Pipe::setResistance(Network* network) { headLossModelOf(network)->setResistance(this); }

double Pipe::getReynolds(double q, double viscosity) const { return reynoldsNumber(q, viscosity); }

// The option text is compared where it stands, not copied.
bool Pipe::usesDarcyWeisbach(const Network* network) {
    return network->options.stringOptions[Options::HEADLOSS_MODEL] == "D-W";
}

double Pipe::getSetting(Network* network) const {
    if (!network) return roughness;
    return roughnessSetting(usesDarcyWeisbach(network), network->ucf(Units::LENGTH));
}

void Pipe::findHeadLoss(Network* network, double q) {
    if (status == LINK_CLOSED || status == TEMP_CLOSED) {
        HeadLossModel::closedLinkHeadLoss(q, headLoss, headLossGradient);
        return;
    }
    headLossModelOf(network)->findHeadLoss(this, q, headLoss, headLossGradient);
    if (hasCheckValve) HeadLossModel::addCheckValvePenalty(q, headLoss, headLossGradient);
}

double Pipe::findLeakage(Network* network, double pressureHead, double& slope) {
    // With the leakage model option NONE the network has no model and pipes do not leak.
    if (!network->leakageModel) {
        slope = 0.0;
        return 0.0;
    }
    return network->leakageModel->findFlow(leakCoeff1, leakCoeff2, length, pressureHead, slope);
}

bool Pipe::changeStatus(int newStatus, bool makeChange, const std::string& reason,
                        std::ostream& log) {
    if (newStatus == status) return false;
    if (makeChange) {
        logChange(log, reason);
        status = newStatus;
    }
    return true;
}

void Pipe::warnReversedFlow(Network* network, double tolerance) {
    if (hasCheckValve && flow < -tolerance)
        network->msgLog << "\nCV " << name << " flow = " << flow * network->ucf(Units::FLOW);
}

double Pipe::getVolume() const { return length * 0.785398 * diameter * diameter; }
