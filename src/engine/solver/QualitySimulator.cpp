#include "QualitySimulator.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "Errors.h"
#include "FlowOrder.h"
#include "Link.h"
#include "Network.h"
#include "Node.h"
#include "QualModel.h"
#include "QualSolver.h"
#include "QualSource.h"
#include "Tank.h"

QualitySimulator::~QualitySimulator() {
    close();
    linkOrder.shrink_to_fit();
    flowDirection.shrink_to_fit();
}

void QualitySimulator::open(Network* nw) {
    if (state != CLOSED) close();
    network = nw;
    linkCount = static_cast<int32_t>(network->links().size());
    network->createQualModel();
    if (!network->qualModel) return; // no constituent to follow: the simulator stays closed

    try {
        qualSolver = QualSolver::create("LTD", network);
        if (qualSolver) {
            linkOrder.assign(linkCount, 0);
            flowDirection.assign(linkCount, 0);
        }
    } catch (const std::bad_alloc&) {
        // The solver's arrays could not be sized: the network is too large for the memory left.
        close();
        throw SystemError(SystemError::QUALITY_SOLVER_NOT_OPENED);
    }
    if (!qualSolver) throw SystemError(SystemError::QUALITY_SOLVER_NOT_OPENED);
    state = OPENED;
}

void QualitySimulator::init() {
    if (state == CLOSED) return;
    const bool trace = network->qualModel->type == QualModel::TRACE;
    for (Node* node : network->nodes()) {
        node->quality = trace ? 0.0 : node->initialQuality;
        if (node->type() == Node::TANK) {
            auto* tank = static_cast<Tank*>(node);
            tank->volume = tank->findVolume(tank->initialHead);
        }
    }
    qualSolver->init();
    network->qualModel->init(network);
    takeSourceStrengths();
    followSourcesThrough();

    qualStep = network->option(Options::QUAL_STEP);
    if (qualStep < 1) qualStep = 300;
    elapsed = 0;
    std::fill(flowDirection.begin(), flowDirection.end(), 0);
    state = INITIALIZED;
}

void QualitySimulator::solve(int tstep) {
    if (state != INITIALIZED || tstep == 0) return;

    // Segments are kept with their first at the downstream end; a reversed flow turns that
    // end upstream.
    if (elapsed == 0) {
        setFlowDirections();
    } else {
        bool reversed = false;
        for (int i = 0; i < linkCount; ++i) {
            if (flowDirection[i] * network->link(i)->flow < 0.0) {
                qualSolver->reverseSegments(i);
                reversed = true;
            }
        }
        if (reversed) setFlowDirections();
    }

    setSourceOutflows();
    elapsed += tstep;
    while (tstep > 0) {
        const int dt = tstep < qualStep ? tstep : qualStep;
        qualSolver->solve(linkOrder.data(), dt);
        tstep -= dt;
    }
    followSourcesThrough();
}

void QualitySimulator::close() {
    delete qualSolver;
    qualSolver = nullptr;
    linkOrder.clear();
    flowDirection.clear();
    state = CLOSED;
}

// The solver takes the links in the order the water passes them, so that what reaches a
// junction in a step also leaves it in that step; that order only changes with the directions.
// A link whose flow has stopped keeps the direction of its chain, so that the chain is turned
// if the flow resumes the other way.
void QualitySimulator::setFlowDirections() {
    for (int i = 0; i < linkCount; ++i) {
        const double flow = network->link(i)->flow;
        if (flow != 0.0 || flowDirection[i] == 0) flowDirection[i] = flow < 0.0 ? -1 : 1;
    }
    FlowOrder::build(*network, linkOrder);
}

// The water of a step is released at the step's start, so a source gives it the strength of
// the pattern period in force then, not of the period the hydraulic clock has reached.
void QualitySimulator::takeSourceStrengths() {
    if (state == CLOSED) return;
    for (Node* node : network->nodes())
        if (node->qualSource) node->qualSource->setStrength(node);
}

// A source's strength is spread over the flow that leaves its node, so that flow is totalled
// for every source before the step.
void QualitySimulator::setSourceOutflows() {
    bool anySource = false;
    for (Node* node : network->nodes()) {
        if (!node->qualSource) continue;
        node->qualSource->outflow = 0.0;
        anySource = true;
    }
    if (!anySource) return;
    for (Link* link : network->links()) {
        Node* upstream = link->flow >= 0.0 ? link->fromNode : link->toNode;
        if (upstream->qualSource) upstream->qualSource->outflow += std::fabs(link->flow);
    }
}

// Age and trace follow the water alone: a node holding a source then shows, as its result,
// the water that reached it.
void QualitySimulator::followSourcesThrough() {
    if (network->qualModel->type == QualModel::CHEM) return;
    for (Node* node : network->nodes())
        if (node->qualSource) node->qualSource->quality = node->quality;
}
