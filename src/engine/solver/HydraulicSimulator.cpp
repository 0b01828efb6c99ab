#include "HydraulicSimulator.h"

#include <vector>

#include "Errors.h"
#include "HydSolver.h"
#include "Link.h"
#include "MatrixSolver.h"
#include "Network.h"
#include "Node.h"

HydraulicSimulator::~HydraulicSimulator() { close(); }

void HydraulicSimulator::open(Network* nw) {
    close();
    network = nw;
    network->createHeadLossModel();
    network->createDemandModel();
    network->createLeakageModel();
    matrixSolver = MatrixSolver::create(network->option(Options::MATRIX_SOLVER), &network->msgLog);
    if (!matrixSolver) throw SystemError(SystemError::MATRIX_SOLVER_NOT_CREATED);
    setupMatrix();
    hydSolver = HydSolver::create(network->option(Options::HYD_SOLVER), network, matrixSolver);
    if (!hydSolver) {
        delete matrixSolver;
        matrixSolver = nullptr;
        throw SystemError(SystemError::HYDRAULIC_SOLVER_NOT_OPENED);
    }
    state = OPENED;
}

void HydraulicSimulator::setupMatrix() {
    const int nodeCount = network->count(Element::NODE);
    const int linkCount = network->count(Element::LINK);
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

void HydraulicSimulator::init(bool) {
    if (state == CLOSED) return;
    halted = false;
    timeStep = 0;
    currentTime = 0;
    startTime = network->option(Options::START_TIME);
    nextReportTime = network->option(Options::REPORT_START);
    peakKw = 0.0;
    timeStepReason.clear();
    state = INITIALIZED;
}

int HydraulicSimulator::solve(int* t) {
    if (state != INITIALIZED) return 0;
    *t = currentTime;
    timeOfDay = (startTime + currentTime) % 86400;
    int trials = 0;
    return hydSolver->solve(timeStep, trials);
}

void HydraulicSimulator::advance(int* tstep) {
    *tstep = 0;
}

void HydraulicSimulator::close() {
    if (state == CLOSED) {
        delete matrixSolver;
        matrixSolver = nullptr;
        return;
    }
    delete matrixSolver;
    matrixSolver = nullptr;
    delete hydSolver;
    hydSolver = nullptr;
    state = CLOSED;
}
