#include "HydraulicSimulator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "Control.h"
#include "DemandModel.h"
#include "Errors.h"
#include "HydSolver.h"
#include "Junction.h"
#include "Link.h"
#include "MatrixSolver.h"
#include "Network.h"
#include "Node.h"
#include "Pattern.h"
#include "Pump.h"
#include "Reservoir.h"
#include "Tank.h"
#include "TextUtilities.h"

namespace {

constexpr int32_t SECONDS_PER_DAY = 86400;
// cfs; the most a closed link may carry in a balanced solution (1e4 ft across its resistance)
constexpr double MAX_CLOSED_LINK_FLOW = 1e-4;

// Written as two equalities rather than two inequalities, so that the test of each link in the
// passes over them is two branches and not a combination of flags.
bool isClosed(int32_t status) { return status == Link::LINK_CLOSED || status == Link::TEMP_CLOSED; }

} // namespace

HydraulicSimulator::~HydraulicSimulator() { close(); }

// ---------------------------------------------------------------------------------------------
// Opening, initialising, closing

void HydraulicSimulator::open(Network* nw) {
    close();
    kindsListed = false;
    network = nw;
    network->createHeadLossModel();
    network->createDemandModel();
    network->createLeakageModel();

    matrixSolver = MatrixSolver::create(network->option(Options::MATRIX_SOLVER), &network->msgLog);
    if (!matrixSolver) throw SystemError(SystemError::MATRIX_SOLVER_NOT_CREATED);
    try {
        setupMatrix();
    } catch (HXerror&) {
        // A simulator that failed to open keeps no half-built solver.
        deleteSolvers();
        throw;
    }
    hydSolver = HydSolver::create(network->option(Options::HYD_SOLVER), network, matrixSolver);
    if (!hydSolver) {
        deleteSolvers();
        throw SystemError(SystemError::HYDRAULIC_SOLVER_NOT_OPENED);
    }
    state = OPENED;
}

void HydraulicSimulator::setupMatrix() {
    const int nodeCount = network->count(Element::NODE);
    const int linkCount = network->count(Element::LINK);
    // One row per node and one off-diagonal entry per link, in link order. A link from a node to
    // itself keeps its entry number but the matrix solver gives it no coefficient.
    std::vector<int> fromIndex(linkCount), toIndex(linkCount);
    for (int i = 0; i < linkCount; ++i) {
        const Link* link = network->link(i);
        fromIndex[i] = link->fromNode ? link->fromNode->index : -1;
        toIndex[i] = link->toNode ? link->toNode->index : -1;
    }
    try {
        // A solver that cannot size its arrays must not be used at all.
        if (!matrixSolver->init(nodeCount, linkCount, fromIndex.data(), toIndex.data()))
            throw SystemError(SystemError::OUT_OF_MEMORY);
    } catch (HXerror& error) {
        error.notify(network);
        throw;
    }
}

void HydraulicSimulator::init(bool initFlows) {
    if (state == CLOSED) return;
    kindsListed = false;
    for (Link* link : network->links()) {
        link->initialize(initFlows);
        link->setResistance(network);
    }
    for (Node* node : network->nodes()) node->initialize(network);
    const int patternStep = network->option(Options::PATTERN_STEP);
    const int patternStart = network->option(Options::PATTERN_START);
    for (Pattern* pattern : network->patterns()) pattern->init(patternStep, patternStart);
    for (Link* link : network->links()) {
        if (link->type() == Link::PUMP) static_cast<Pump*>(link)->energyUsage.reset();
    }

    halted = false;
    timeStep = 0;
    currentTime = 0;
    startTime = network->option(Options::START_TIME);
    nextReportTime = network->option(Options::REPORT_START);
    peakKw = 0.0;
    timeStepReason.clear();
    state = INITIALIZED;
}

void HydraulicSimulator::deleteSolvers() {
    delete matrixSolver;
    matrixSolver = nullptr;
    delete hydSolver;
    hydSolver = nullptr;
}

void HydraulicSimulator::close() {
    // Nothing is left over from a failed open either, so the pointers are all there is to test.
    deleteSolvers();
    state = CLOSED;
}

// ---------------------------------------------------------------------------------------------
// Solving one time

int HydraulicSimulator::solve(int* t) {
    if (state != INITIALIZED) return 0;
    const bool reportStatus = network->option(Options::REPORT_STATUS) != 0;
    if (reportStatus) {
        network->msgLog << "\n"
                        << "  Hour " << TextUtilities::secondsToTimeText(currentTime)
                        << timeStepReason;
    }

    *t = currentTime;
    const int64_t clock = static_cast<int64_t>(startTime) + currentTime;
    timeOfDay =
        static_cast<int32_t>(((clock % SECONDS_PER_DAY) + SECONDS_PER_DAY) % SECONDS_PER_DAY);
    setTimeConditions();

    lastResult = HydSolver::SUCCESSFUL;
    int trials = 0;
    int result = hydSolver->solve(timeStep, trials);
    if (result == HydSolver::SUCCESSFUL && isPressureDeficient())
        result = resolveWithReducedDemands(trials);
    // Only the final answer is judged: a demand that the re-solves cut back no longer needs a
    // closed link to carry it.
    if (result == HydSolver::SUCCESSFUL && !closedLinksCarryNoFlow())
        result = HydSolver::FAILED_NO_CONVERGENCE;

    lastResult = result;
    reportResult(result, trials);
    if (halted) throw SystemError(SystemError::HYDRAULICS_SOLVER_FAILURE);
    return result;
}

void HydraulicSimulator::setTimeConditions() {
    const double multiplier = network->option(Options::DEMAND_MULTIPLIER);
    double patternFactor = 1.0;
    // An index that names no pattern (an edit may leave one) means no default pattern.
    const int demandPattern = network->option(Options::DEMAND_PATTERN);
    if (demandPattern >= 0 && demandPattern < network->count(Element::PATTERN))
        patternFactor = network->pattern(demandPattern)->currentFactor();

    // Only junctions have demands; tanks and reservoirs only fix their heads. The kinds are
    // leaf classes, so none of these calls goes through the virtual table.
    listElementKinds();
    for (Junction* junction : junctionList) {
        junction->findFullDemand(multiplier, patternFactor);
        junction->setFixedGrade();
    }
    for (Reservoir* reservoir : reservoirList) reservoir->setFixedGrade();
    for (Tank* tank : tankList) {
        tank->setFixedGrade();
        tank->beginTimePoint();
    }
    // Of the links only pumps follow a pattern (of speed).
    for (Pump* pump : pumpList) pump->applyControlPattern(network->msgLog);
    for (Control* control : network->controls()) control->apply(*network, currentTime, timeOfDay);
}

bool HydraulicSimulator::isPressureDeficient() {
    if (network->count(Element::NODE) == 0) return false;
    // Under fixed demands every junction draws its full demand whatever its pressure.
    if (network->demandModel == nullptr ||
        dynamic_cast<const FixedDemandModel*>(network->demandModel) != nullptr)
        return false;
    int count = 0;
    for (Node* node : network->nodes()) {
        if (node->isPressureDeficient(network)) ++count;
    }
    if (count > 0 && network->option(Options::REPORT_TRIALS) != 0)
        network->msgLog << "\n\n    " << count << " nodes were pressure deficient.";
    return count > 0;
}

int HydraulicSimulator::resolveWithReducedDemands(int& trials) {
    std::ostream& log = network->msgLog;
    const bool reportTrials = network->option(Options::REPORT_TRIALS) != 0;

    // 1. Solve with the deficient junctions held at their minimum pressure.
    if (reportTrials) log << "\n    Re-solving network with these made fixed grade.";
    int trials1 = 0;
    int result = hydSolver->solve(timeStep, trials1);
    if (result == HydSolver::FAILED_ILL_CONDITIONED) return result;

    // 2. Those junctions keep what the fixed head delivered, and are freed again.
    int count = 0;
    for (Node* node : network->nodes()) {
        if (node->type() != Node::JUNCTION || !node->fixedGrade) continue;
        node->actualDemand = std::max(std::min(node->actualDemand, node->fullDemand), 0.0);
        node->fixedGrade = false;
        if (node->actualDemand < node->fullDemand) ++count;
    }
    if (reportTrials) {
        log << "\n\n    " << count << " nodes require demand reductions.";
        log << "\n    Re-solving network with these reductions made.";
    }
    int trials2 = 0;
    result = hydSolver->solve(timeStep, trials2);

    // 3. Junctions still below their minimum pressure get nothing.
    count = 0;
    for (Node* node : network->nodes()) {
        if (!node->isPressureDeficient(network)) continue;
        node->fixedGrade = false;
        node->actualDemand = 0.0;
        ++count;
    }
    int trials3 = 0;
    if (count >= 1) {
        if (reportTrials) {
            log << "\n    " << count << " nodes require further demand reductions to 0.";
            log << "\n    Re-solving network with these reductions made.";
            log << "\n";
        }
        result = hydSolver->solve(timeStep, trials3);
    }
    trials += trials1 + trials2 + trials3;
    return result;
}

// A closed link stays in the equations as a very high resistance, so it carries next to nothing
// when the network can be balanced. One that carries real flow (heads thousands of feet apart
// across it) is supplying a demand that nothing open can: the time is not balanced.
bool HydraulicSimulator::closedLinksCarryNoFlow() {
    for (const Link* link : network->links()) {
        if (!isClosed(link->status)) continue;
        if (std::fabs(link->flow) <= MAX_CLOSED_LINK_FLOW) continue;
        network->msgLog << "\n  Closed link " << link->name << " carries "
                        << link->flow * network->ucf(Units::FLOW) << " "
                        << network->unitsLabel(Units::FLOW);
        return false;
    }
    return true;
}

void HydraulicSimulator::reportResult(int result, int trials) {
    halted = result == HydSolver::FAILED_ILL_CONDITIONED ||
             (result == HydSolver::FAILED_NO_CONVERGENCE &&
              network->option(Options::IF_UNBALANCED) == Options::STOP);

    std::ostream& log = network->msgLog;
    if (network->option(Options::REPORT_TRIALS) != 0) log << "\n";
    if (network->option(Options::REPORT_STATUS) == 0) {
        // A time that goes on unbalanced is never passed over in silence: the log gets the
        // status lines of that time even when status lines were not asked for.
        if (result == HydSolver::FAILED_NO_CONVERGENCE && !halted) {
            log << "\n  Hour " << TextUtilities::secondsToTimeText(currentTime);
            log << "\n  WARNING - network is unbalanced. Flows and pressures may not be correct.\n";
        }
        return;
    }
    log << "\n";
    switch (result) {
    case HydSolver::SUCCESSFUL: log << "  Network balanced in " << trials << " trials."; break;
    case HydSolver::FAILED_NO_CONVERGENCE:
        if (halted)
            log << "  Network is unbalanced. Simulation halted by user.";
        else
            log << "  WARNING - network is unbalanced. Flows and pressures may not be correct.";
        break;
    default: log << "  Network is numerically ill-conditioned. Simulation halted."; break;
    }
    log << "\n";
}

// ---------------------------------------------------------------------------------------------
// Advancing the clock

void HydraulicSimulator::advance(int* tstep) {
    *tstep = 0;
    if (state != INITIALIZED) return;

    timeStep = 0;
    passReportTime();
    measureClosedLinkFlows();
    tankSetStep = false;
    const int remaining = halted ? 0 : network->option(Options::TOTAL_DURATION) - currentTime;
    if (remaining > 0) {
        const int found = findTimeStep();
        if (remaining < found) tankSetStep = false;
        timeStep = std::min(found, remaining);
    }
    *tstep = timeStep;

    updateEnergy();
    updateTanks();
    // A time point that no tank set ends the hold of every limit that its tank has left.
    if (!tankSetStep) {
        for (Tank* tank : networkTanks()) tank->releaseLimit();
    }

    currentTime += timeStep;
    passReportTime();
    advancePatterns();
}

// Periods fall at the reporting start and every reporting step after it. The next one must lie
// ahead of the clock: one due now (the start of a run at time 0) is being recorded already.
void HydraulicSimulator::passReportTime() {
    const int step = reportStep();
    if (step <= 0) return;
    int64_t next = nextReportTime;
    while (currentTime >= next) next += step;
    nextReportTime =
        static_cast<int32_t>(std::min<int64_t>(next, std::numeric_limits<int32_t>::max()));
}

int HydraulicSimulator::reportStep() const {
    const int step = network->option(Options::REPORT_STEP);
    return step > 0 ? step : network->option(Options::HYD_STEP);
}

int HydraulicSimulator::findTimeStep() {
    // 1. The hydraulic step, kept on its own grid of multiples. Without one (refused before a
    //    run that lasts, but never divided by) the rest of the run is the step.
    const int hydStep = network->option(Options::HYD_STEP);
    int64_t step = hydStep > 0 ? hydStep - currentTime % hydStep
                               : static_cast<int64_t>(std::numeric_limits<int32_t>::max());
    timeStepReason.clear();

    // 2. The next reporting period.
    int64_t d = static_cast<int64_t>(nextReportTime) - currentTime;
    if (d > 0 && d < step) step = d;

    // 3. Pattern changes.
    const Pattern* changing = nullptr;
    for (Pattern* pattern : network->patterns()) {
        d = static_cast<int64_t>(pattern->nextTime(currentTime)) - currentTime;
        if (d > 0 && d < step) {
            step = d;
            changing = pattern;
        }
    }
    // The reasons are written into the string's own storage, which soon holds any of them: a
    // time point allocates no text.
    if (changing) timeStepReason.assign("  (change in Pattern ").append(changing->name).append(")");

    // 4. Tanks reaching a volume limit. One that is on its limit or standing behind closed
    //    links has no limit ahead of it.
    const Tank* limited = nullptr;
    for (const Tank* tank : networkTanks()) {
        d = tank->timeToLimit();
        if (d > 0 && d < step) {
            step = d;
            limited = tank;
        }
    }
    if (limited) timeStepReason.assign("  (Tank ").append(limited->name).append(" closed)");
    tankSetStep = limited != nullptr;

    // 5. Controls about to act.
    bool controlActs = false;
    for (Control* control : network->controls()) {
        d = control->timeToActive(*network, currentTime, timeOfDay);
        if (d > 0 && d < step) {
            step = d;
            controlActs = true;
        }
    }
    if (controlActs) {
        timeStepReason = "  (control activated)";
        tankSetStep = false;
    }
    return static_cast<int>(step);
}

// What each tank's closed links carry: a net inflow no larger than that is no movement at all.
void HydraulicSimulator::measureClosedLinkFlows() {
    for (Tank* tank : networkTanks()) tank->closedLinkFlow = 0.0;
    for (const TankEnd& end : tankEnds) {
        if (isClosed(end.link->status)) end.tank->closedLinkFlow += std::fabs(end.link->flow);
    }
}

void HydraulicSimulator::updateEnergy() {
    // A single-period run stands for a whole day of operation.
    int dt = timeStep;
    if (network->option(Options::TOTAL_DURATION) == 0)
        dt = SECONDS_PER_DAY;
    else if (timeStep == 0)
        return;
    double totalKw = 0.0;
    // Only pumps use energy.
    for (Pump* pump : networkPumps()) totalKw += pump->updateEnergyUsage(network, dt);
    peakKw = std::max(peakKw, totalKw);
}

void HydraulicSimulator::updateTanks() {
    for (Tank* tank : networkTanks()) {
        tank->pastHead = tank->head;
        tank->pastVolume = tank->volume;
        tank->pastOutflow = tank->outflow;
        // The volume is moved on while the tank is still marked as the last solve left it
        // (free under time weighting); it is fixed again for the next solve.
        tank->updateVolume(timeStep);
        tank->updateArea();
        tank->fixedGrade = true;
    }
}

void HydraulicSimulator::listElementKinds() {
    if (kindsListed && network->revision() == kindsRevision) return;
    junctionList.clear();
    reservoirList.clear();
    tankList.clear();
    for (Node* node : network->nodes()) {
        switch (node->type()) {
        case Node::JUNCTION: junctionList.push_back(static_cast<Junction*>(node)); break;
        case Node::RESERVOIR: reservoirList.push_back(static_cast<Reservoir*>(node)); break;
        case Node::TANK: tankList.push_back(static_cast<Tank*>(node)); break;
        }
    }
    pumpList.clear();
    tankEnds.clear();
    for (Link* link : network->links()) {
        if (link->type() == Link::PUMP) pumpList.push_back(static_cast<Pump*>(link));
        for (Node* end : {link->fromNode, link->toNode}) {
            if (end && end->type() == Node::TANK)
                tankEnds.push_back({static_cast<Tank*>(end), link});
        }
    }
    kindsListed = true;
    kindsRevision = network->revision();
}

const std::vector<Tank*>& HydraulicSimulator::networkTanks() {
    listElementKinds();
    return tankList;
}

const std::vector<Pump*>& HydraulicSimulator::networkPumps() {
    listElementKinds();
    return pumpList;
}

void HydraulicSimulator::advancePatterns() {
    for (Pattern* pattern : network->patterns()) pattern->advance(currentTime);
}
