#include "GGASolver.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Control.h"
#include "DemandModel.h"
#include "Errors.h"
#include "FrictionPowerSeries.h"
#include "HeadLossModel.h"
#include "Junction.h"
#include "Link.h"
#include "MatrixSolver.h"
#include "Network.h"
#include "Node.h"
#include "Pipe.h"
#include "Tank.h"
#include "Valve.h"

using namespace FrictionPowerSeries;

namespace {

constexpr double HUGE_LIMIT = std::numeric_limits<double>::max();
// ft; the head test used when the options give no head tolerance
constexpr double DEFAULT_HEAD_TOLERANCE = 0.005;
// cfs standing for no flow in a link that the status check closes
constexpr double CLOSED_FLOW = 1e-6;
constexpr double MIN_GRADIENT = HeadLossModel::MIN_GRADIENT;
constexpr double HW_EXPONENT = HW_HeadLossModel::EXPONENT;
constexpr double HW_POWER = HW_HeadLossModel::POWER;
// An active pressure valve's flow follows from the balance of the node it holds, which moves
// with the flows of the links around that node; the valve's other node sees the valve's flow
// through its own equation. A few solves on the trial's factor bring the two within this much
// (cfs) of each other, so that both nodes balance in the same trial.
constexpr double VALVE_FLOW_TOLERANCE = 1e-9;
constexpr int MAX_VALVE_PASSES = 8;
// Whatever limits the convergence test uses, the trials go on until every node that an active
// pressure valve holds balances to this much (cfs): the floor that closed links' own flows set.
constexpr double HELD_NODE_TOLERANCE = 1e-6;

// How much a link's flow q falls in a trial (the negative of its change): what its head-loss law,
// linearised at head loss loss and gradient g, asks for across the new head difference dh.
inline double flowDecreaseOf(double q, double loss, double g, double dh, bool powerPump) {
    double d = (loss - dh) / g;
    // A constant-power pump's curve is steep near zero flow; halving the flow at most keeps the
    // next trial on the curve.
    if (d > q && powerPump) d = q * 0.5;
    return d;
}

} // namespace

GGASolver::GGASolver(Network* nw, MatrixSolver* ms) : GGASolver(nw, ms, true) {}

GGASolver::GGASolver(Network* nw, MatrixSolver* ms, bool fourLanes) : HydSolver(nw, ms) {
#ifdef GGA_BY_FOURS
    byFours = fourLanes && __builtin_cpu_supports("avx2");
#else
    static_cast<void>(fourLanes);
#endif
    nodeCount = network->count(Element::NODE);
    linkCount = network->count(Element::LINK);
    const std::string sizing = network->option(Options::STEP_SIZING);
    if (sizing == "RELAXATION")
        stepSizing = RELAXATION;
    else if (sizing == "LINESEARCH")
        stepSizing = LINESEARCH;
    else
        stepSizing = FULL;
    maxTrials = network->option(Options::MAX_TRIALS);
    reportTrials = network->option(Options::REPORT_TRIALS) != 0;

    const auto links = static_cast<std::size_t>(linkCount);
    const auto nodes = static_cast<std::size_t>(nodeCount);
    dH.assign(nodes, 0.0);
    newHead.assign(nodes, 0.0);
    dQ.assign(links, 0.0);
    xQ.assign(nodes, 0.0);

    fromIndex.assign(links, 0);
    toIndex.assign(links, 0);
    selfLoop.assign(links, 0);
    linkType.assign(links, Link::PIPE);
    lossKind.assign(links, LINK_OPERATION);
    checkValve.assign(links, 0);
    powerPump.assign(links, 0);
    linkStatus.assign(links, Link::LINK_CLOSED);
    tankEnd.assign(links, 0);
    resistance.assign(links, 0.0);
    minorLoss.assign(links, 0.0);
    flow.assign(links, 0.0);
    headLoss.assign(links, 0.0);
    gradient.assign(links, 0.0);
    frictionInverse.assign(links, -1.0);
    lossFlow.assign(links, std::numeric_limits<double>::quiet_NaN());
    trialFlow.assign(links, 0.0);
    frictionPower.assign(links, 0.0);
    offDiag.assign(links, 0.0);
    valveFlow.assign(links, 0.0);

    nodeKind.assign(nodes, Node::JUNCTION);
    hasEmitter.assign(nodes, 0);
    fixedGrade.assign(nodes, 0);
    valveHeld.assign(nodes, 0);
    head.assign(nodes, 0.0);
    elevation.assign(nodes, 0.0);
    fullDemand.assign(nodes, 0.0);
    actualDemand.assign(nodes, 0.0);
    outflow.assign(nodes, 0.0);
    outflowGradient.assign(nodes, 0.0);
    diag.assign(nodes, 0.0);
    rhs.assign(nodes, 0.0);
    nodeBalance.assign(nodes, 0.0);
    nodeLinkStart.assign(nodes + 1, 0);
    nodeLinkFill.assign(nodes, 0);
    nodeLinks.assign(2 * links, 0);
    valveEnd.assign(nodes, 0);
    valveEnds.reserve(nodes);
    heldNodes.reserve(nodes);

    openPipes.makeRoom(links);
    closedPipes.makeRoom(links);
    operatedLinks.makeRoom(links);
    statusLinks.makeRoom(links);
    pressureValves.reserve(links);
    tanks.reserve(nodes);
    leakingLinks.reserve(links);
}

// ---------------------------------------------------------------------------------------------
// Set-up of one solve

void GGASolver::setConvergenceLimits() {
    maxTrials = network->option(Options::MAX_TRIALS);
    relativeAccuracy = network->option(Options::RELATIVE_ACCURACY);
    headTolerance = network->option(Options::HEAD_TOLERANCE) / network->ucf(Units::LENGTH);
    flowTolerance = network->option(Options::FLOW_TOLERANCE) / network->ucf(Units::FLOW);
    flowChangeLimit = network->option(Options::FLOW_CHANGE_LIMIT) / network->ucf(Units::FLOW);
    // The head test always takes part, whatever the other limits: a trial that changes the
    // flows little can still leave a link far from its head-loss law.
    if (!(headTolerance > 0.0)) headTolerance = DEFAULT_HEAD_TOLERANCE;
    // A limit left at 0 takes no part in the convergence test.
    if (relativeAccuracy == 0.0) relativeAccuracy = HUGE_LIMIT;
    if (flowTolerance == 0.0) flowTolerance = HUGE_LIMIT;
    if (flowChangeLimit == 0.0) flowChangeLimit = HUGE_LIMIT;
}

void GGASolver::setTimeWeight() {
    theta = network->option(Options::TIME_WEIGHT);
    if (theta > 1.0) theta = 1.0;
    // Weights below one half make the tank equation unstable.
    if (theta > 0.0 && theta < 0.5) theta = 0.5;
    if (theta < 0.0) theta = 0.0;
}

void GGASolver::gatherElements() {
    // The tables were sized for the network the solver was made for; a network of another size
    // needs the simulator to be opened again.
    if (network->count(Element::NODE) != nodeCount || network->count(Element::LINK) != linkCount)
        throw SystemError(SystemError::HYDRAULIC_SOLVER_NOT_OPENED);
    nodes = network->nodes().data();
    links = network->links().data();
    hazenWilliams = dynamic_cast<const HW_HeadLossModel*>(network->headLossModel) != nullptr;
    fixedDemands = network->demandModel == nullptr ||
                   dynamic_cast<const FixedDemandModel*>(network->demandModel) != nullptr;

    // An element keeps its kind for life; only adding or removing elements changes the kinds
    // that stand at each index, and the ends of a link change only with the network's structure
    // too.
    if (!kindsGathered || network->revision() != kindsRevision) {
        for (int i = 0; i < nodeCount; ++i) nodeKind[i] = static_cast<uint8_t>(nodes[i]->type());
        for (int i = 0; i < linkCount; ++i) {
            const Link* link = links[i];
            linkType[i] = static_cast<uint8_t>(link->type());
            fromIndex[i] = link->fromNode->index;
            toIndex[i] = link->toNode->index;
            selfLoop[i] = fromIndex[i] == toIndex[i];
            tankEnd[i] = nodeKind[fromIndex[i]] == Node::TANK || nodeKind[toIndex[i]] == Node::TANK;
        }
        nodeLinksGathered = false;
        lossKindsListed = false;
        kindsGathered = true;
        kindsRevision = network->revision();
    }

    // The tables are written through plain pointers: a store to a byte table could otherwise
    // be taken to change any of the tables' own pointers, and each would be read again.
    const uint8_t* const kind = nodeKind.data();
    uint8_t* const emitterAt = hasEmitter.data();
    uint8_t* const fixed = fixedGrade.data();
    double* const h = head.data();
    double* const full = fullDemand.data();
    double* const actual = actualDemand.data();
    tanks.clear();
    anyEmitter = false;
    // Outflows and their gradients are not read: the first evaluation of a solve finds them for
    // every node before anything reads them.
    for (int i = 0; i < nodeCount; ++i) {
        const Node* node = nodes[i];
        emitterAt[i] =
            kind[i] == Node::JUNCTION && static_cast<const Junction*>(node)->emitter != nullptr;
        anyEmitter = anyEmitter || emitterAt[i];
        if (kind[i] == Node::TANK) tanks.push_back(i);
        fixed[i] = node->fixedGrade;
        h[i] = node->head;
        full[i] = node->fullDemand;
        actual[i] = node->actualDemand;
    }
    // Only leakage works out pressures at every node; a valve reads its node's elevation itself.
    if (network->leakageModel != nullptr) {
        double* const z = elevation.data();
        for (int i = 0; i < nodeCount; ++i) z[i] = nodes[i]->elevation;
    }

    const uint8_t* const type = linkType.data();
    int32_t* const status = linkStatus.data();
    uint8_t* const check = checkValve.data();
    double* const r = resistance.data();
    double* const m = minorLoss.data();
    double* const q = flow.data();
    double* const loss = headLoss.data();
    double* const g = gradient.data();
    pressureValves.clear();
    leakingLinks.clear();
    bool statusMoved = false;
    for (int i = 0; i < linkCount; ++i) {
        const Link* link = links[i];
        if (type[i] == Link::PIPE) {
            const Pipe* pipe = static_cast<const Pipe*>(link);
            // A head loss found in the tables stands only while its pipe and its result stay.
            // The tests are joined without branching: they almost never fail.
            if ((r[i] != pipe->resistance) | (m[i] != pipe->lossFactor) |
                (check[i] != pipe->hasCheckValve) | (loss[i] != link->headLoss) |
                (g[i] != link->headLossGradient))
                lossFlow[i] = std::numeric_limits<double>::quiet_NaN();
            check[i] = pipe->hasCheckValve;
            r[i] = pipe->resistance;
            m[i] = pipe->lossFactor;
            if (pipe->Pipe::canLeak()) leakingLinks.push_back(i);
        } else if (type[i] == Link::VALVE) {
            const int32_t valveType = static_cast<const Valve*>(link)->valveType;
            if (valveType == Valve::PRV || valveType == Valve::PSV) pressureValves.push_back(i);
        }
        statusMoved |= status[i] != link->status;
        status[i] = link->status;
        q[i] = link->flow;
        loss[i] = link->headLoss;
        g[i] = link->headLossGradient;
    }
    trialStep = -1.0;
    newHeadsCurrent = false;
    // Most time points find every link in the status the last solve left it in; the kinds and
    // their lists then stand, and only the pumps' curves are asked again.
    if (statusMoved || !lossKindsListed || lossKindsHW != hazenWilliams)
        gatherLossKinds();
    else
        findPowerPumps();
}

void GGASolver::gatherNodeLinks() {
    nodeLinksGathered = true;
    std::fill(nodeLinkStart.begin(), nodeLinkStart.end(), 0);
    for (int i = 0; i < linkCount; ++i) {
        ++nodeLinkStart[fromIndex[i] + 1];
        if (!selfLoop[i]) ++nodeLinkStart[toIndex[i] + 1];
    }
    for (int n = 0; n < nodeCount; ++n) nodeLinkStart[n + 1] += nodeLinkStart[n];
    // Each node's links in ascending order, as the passes over all links meet them.
    std::copy(nodeLinkStart.begin(), nodeLinkStart.end() - 1, nodeLinkFill.begin());
    for (int i = 0; i < linkCount; ++i) {
        nodeLinks[nodeLinkFill[fromIndex[i]]++] = i;
        if (!selfLoop[i]) nodeLinks[nodeLinkFill[toIndex[i]]++] = i;
    }
}

void GGASolver::gatherLossKinds() {
    const uint8_t* const type = linkType.data();
    const int32_t* const linkStatuses = linkStatus.data();
    const uint8_t* const toTank = tankEnd.data();
    uint8_t* const kind = lossKind.data();
    uint8_t* const halved = powerPump.data();
    double* const lastLossFlow = lossFlow.data();
    const uint8_t openPipe = hazenWilliams ? OPEN_HW_PIPE : LINK_OPERATION;
    // The lists are filled through cursors of their own: each list's length would otherwise go
    // through memory from one link to the next.
    int32_t* open = openPipes.fill();
    int32_t* closed = closedPipes.fill();
    int32_t* operated = operatedLinks.fill();
    int32_t* checked = statusLinks.fill();
    for (int i = 0; i < linkCount; ++i) {
        uint8_t newKind = LINK_OPERATION;
        // Only valves have status rules of their own, and only a tank can shut a link off; a
        // pipe or pump between two other nodes keeps its status, once a temporary closing is
        // undone.
        const int32_t status = linkStatuses[i];
        if (type[i] == Link::VALVE || status == Link::TEMP_CLOSED || toTank[i]) *checked++ = i;
        halved[i] = 0;
        if (type[i] == Link::PIPE) {
            const bool shut = status == Link::LINK_CLOSED || status == Link::TEMP_CLOSED;
            newKind = shut ? static_cast<uint8_t>(CLOSED_PIPE) : openPipe;
            if (kind[i] != newKind) lastLossFlow[i] = std::numeric_limits<double>::quiet_NaN();
        }
        kind[i] = newKind;
        if (newKind == OPEN_HW_PIPE)
            *open++ = i;
        else if (newKind == CLOSED_PIPE)
            *closed++ = i;
        else
            *operated++ = i;
    }
    openPipes.endFill(open);
    closedPipes.endFill(closed);
    operatedLinks.endFill(operated);
    statusLinks.endFill(checked);
    lossKindsListed = true;
    lossKindsHW = hazenWilliams;
    findPowerPumps();
}

void GGASolver::findPowerPumps() {
    // Pumps are few; asking each for its curve calls out of the loop over all links. A curve
    // may be edited between solves, so it is asked at every one.
    const uint8_t* const type = linkType.data();
    const int32_t* const linkStatuses = linkStatus.data();
    uint8_t* const halved = powerPump.data();
    for (int i : operatedLinks) {
        halved[i] =
            type[i] == Link::PUMP && linkStatuses[i] == Link::LINK_OPEN && links[i]->isConstHP();
    }
}

void GGASolver::storeSolution() {
    for (int i = 0; i < nodeCount; ++i) {
        Node* node = nodes[i];
        node->head = head[i];
        node->fixedGrade = fixedGrade[i] != 0;
        node->outflow = outflow[i];
        node->outflowGradient = outflowGradient[i];
        node->actualDemand = actualDemand[i];
    }
    for (int i = 0; i < linkCount; ++i) {
        Link* link = links[i];
        link->flow = flow[i];
        link->headLoss = headLoss[i];
        link->headLossGradient = gradient[i];
    }
}

// ---------------------------------------------------------------------------------------------
// The trials

int GGASolver::solve(double timeStep, int& trials) {
    tstep = timeStep;
    errorNorm = HUGE_LIMIT;
    trials = 1;
    setTimeWeight();
    setConvergenceLimits();
    gatherElements();
    std::fill(dH.begin(), dH.end(), 0.0);
    std::fill(dQ.begin(), dQ.end(), 0.0);

    bool statusChanged = true;
    while (trials <= maxTrials) {
        oldErrorNorm = errorNorm;
        setFixedGradeNodes();

        // A new set of statuses needs head losses and outflows that match it before assembly;
        // only the relaxed step reads the error they leave.
        if (statusChanged) {
            if (stepSizing == RELAXATION)
                oldErrorNorm = findErrorNorm(0.0);
            else
                evaluateTrial<false>(0.0);
        }

        const int badRow = findHeadChanges();
        if (badRow >= 0) {
            storeSolution();
            network->msgLog << "\n"
                            << "  Hydraulic matrix ill-conditioned at node " << nodes[badRow]->name;
            return FAILED_ILL_CONDITIONED;
        }
        settleValveFlows();
        findFlowChanges();
        const double lamda = findStepSize();
        updateSolution(lamda);
        if (reportTrials) reportTrial(trials, lamda);

        statusChanged = false;
        if (hasConverged()) {
            // The status rules and pressure controls read and change the elements themselves.
            storeSolution();
            statusChanged = linksChangedStatus();
            if (!statusChanged) return SUCCESSFUL;
            for (int i = 0; i < linkCount; ++i) {
                flow[i] = links[i]->flow;
                linkStatus[i] = links[i]->status;
            }
            trialStep = -1.0;
            gatherLossKinds();
        }
        ++trials;
    }
    storeSolution();
    return FAILED_NO_CONVERGENCE;
}

void GGASolver::setFixedGradeNodes() {
    // Every node a valve held is freed before any is fixed again, so that two valves sharing a
    // node give the same result whatever their order. The record survives between solves: the
    // demand-reduction re-solves start from the nodes the last solve left fixed.
    for (int i : heldNodes) {
        fixedGrade[i] = 0;
        valveHeld[i] = 0;
    }
    heldNodes.clear();
    for (int k : pressureValves) {
        const Link* link = links[k];
        if (link->status != Link::VALVE_ACTIVE) continue;
        const int n = link->isPRV() ? toIndex[k] : fromIndex[k];
        if (nodeKind[n] != Node::JUNCTION) continue;
        fixedGrade[n] = 1;
        head[n] = link->setting + nodes[n]->elevation;
        if (!valveHeld[n]) heldNodes.push_back(n);
        valveHeld[n] = 1;
    }

    // With a step behind it a tank's level follows its inflow; at the start of a run, or with
    // no time weight, it stays where the simulator put it.
    if (theta > 0.0 && tstep > 0.0) {
        for (int i : tanks) fixedGrade[i] = 0;
    }
}

inline void GGASolver::findPipeHeadLoss(int i, double q) {
    // Hazen-Williams; the power is the costly part and depends on the flow alone. From one
    // trial to the next most flows move little, so the power is found from that of a
    // nearby flow whenever one is known. Divisions are kept off the chain from the flow to
    // the head loss: the record holds the inverse of its flow, and the head loss is
    // r |q|^0.852 |q| rather than the gradient times |q| / 1.852.
    // The flow the head loss was last found at: the first evaluation of a solve meets the
    // flows the last one ended with.
    if (q == lossFlow[i]) return;
    lossFlow[i] = q;
    const double a = std::fabs(q);
    const double e = a * frictionInverse[i] - 1.0;
    double power = 0.0;
    if (std::fabs(e) <= SERIES_RANGE) {
        // The series by pairs of terms, then pairs of pairs, so that its steps need not
        // wait on each other.
        const double e2 = e * e;
        const double e4 = e2 * e2;
        const double terms0to3 = (1.0 + e * SERIES_1) + e2 * (SERIES_2 + e * SERIES_3);
        const double terms4to7 = (SERIES_4 + e * SERIES_5) + e2 * (SERIES_6 + e * SERIES_7);
        const double terms8to10 = (SERIES_8 + e * SERIES_9) + e2 * SERIES_10;
        power = frictionPower[i] * ((terms0to3 + e4 * terms4to7) + (e4 * e4) * terms8to10);
    } else {
        power = std::pow(a, HW_POWER);
        frictionInverse[i] = 1.0 / a;
        frictionPower[i] = power;
    }
    const double rPower = resistance[i] * power;
    double g = HW_EXPONENT * rPower;
    double h = 0.0;
    if (g < MIN_GRADIENT) {
        g = MIN_GRADIENT;
        h = a * MIN_GRADIENT;
    } else {
        h = rPower * a;
    }
    const double m = minorLoss[i];
    if (m > 0.0) {
        h += m * a * a;
        g += 2.0 * m * a;
    }
    // The loss takes the flow's sign (h is never negative); no branch on the direction.
    h = std::copysign(h, q);
    if (checkValve[i]) HeadLossModel::addCheckValvePenalty(q, h, g);
    headLoss[i] = h;
    gradient[i] = g;
}

void GGASolver::findOpenPipeHeadLosses(const double* q) {
#ifdef GGA_BY_FOURS
    if (byFours) {
        findOpenPipeHeadLossesByFours(q);
        return;
    }
#endif
    findPipeHeadLosses(openPipes.begin(), openPipes.end(), q);
}

void GGASolver::findPipeHeadLosses(const int32_t* first, const int32_t* last, const double* q) {
    for (const int32_t* i = first; i != last; ++i) findPipeHeadLoss(*i, q[*i]);
}

void GGASolver::findStartBalances() {
    // The balance of a node is what its links bring it, link by link in ascending order as a
    // pass over all links adds them up, so that it is the same to the bit. A reservoir's or a
    // tank's outflow is its balance, and so is the delivery of a junction held at its minimum
    // pressure; every other junction's comes from its demand alone.
    if (!nodeLinksGathered) gatherNodeLinks();
    double* const x = xQ.data();
    const double* const q = flow.data();
    const uint8_t* const kind = nodeKind.data();
    const uint8_t* const fixed = fixedGrade.data();
    const uint8_t* const held = valveHeld.data();
    const auto findBalance = [&](int n) {
        double balance = 0.0;
        for (int j = nodeLinkStart[n]; j < nodeLinkStart[n + 1]; ++j) {
            const int i = nodeLinks[j];
            if (fromIndex[i] == n) balance -= q[i];
            if (toIndex[i] == n) balance += q[i];
        }
        x[n] = balance;
    };
    // Eight nodes at a time from their packed bytes (the first node in the lowest byte): the
    // kinds are 0 to 2 (a junction's 0), the flags 0 or 1; a byte of the mask is 1 for a node
    // that needs its balance.
    static_assert(Node::JUNCTION == 0 && Node::TANK == 1 && Node::RESERVOIR == 2,
                  "node kinds fit in two bits, a junction's being 0");
    int n = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    constexpr uint64_t ONES = 0x0101010101010101ull;
    for (; n + 8 <= nodeCount; n += 8) {
        uint64_t kinds = 0;
        uint64_t fixedOnes = 0;
        uint64_t heldOnes = 0;
        std::memcpy(&kinds, kind + n, sizeof kinds);
        std::memcpy(&fixedOnes, fixed + n, sizeof fixedOnes);
        std::memcpy(&heldOnes, held + n, sizeof heldOnes);
        uint64_t need = ((kinds | (kinds >> 1)) | (fixedOnes & ~heldOnes)) & ONES;
        while (need != 0) {
            findBalance(n + __builtin_ctzll(need) / 8);
            need &= need - 1;
        }
    }
#endif
    for (; n < nodeCount; ++n) {
        if (kind[n] != Node::JUNCTION || (fixed[n] && !held[n])) findBalance(n);
    }
}

double GGASolver::findErrorNorm(double lamda) { return evaluateTrial<true>(lamda); }

template <bool withErrors> double GGASolver::evaluateTrial(double lamda) {
    double* const x = xQ.data();
    std::fill(xQ.begin(), xQ.end(), 0.0);

    // Links: the trial flows and their contributions to the node balances. The figures are
    // kept in locals: a store into a table could otherwise be taken to change them.
    const int32_t* const from = fromIndex.data();
    const int32_t* const to = toIndex.data();
    const double* const h = head.data();
    const double* const dh = dH.data();
    const double* const q0 = flow.data();
    const double* const change = dQ.data();
    double* const trial = trialFlow.data();
    const double* q = trial;
    trialStep = lamda;
    double largestChange = 0.0;
    int32_t largestChangeLink = linkCount > 0 ? 0 : -1;
    double flowChangeSum = 0.0;
    double flowSum = 0.0;
    if (!withErrors && lamda == 0.0) {
        // At the flows as they stand: the head losses are found at them, and only the nodes
        // whose outflow is their balance need one.
        q = q0;
        trialStep = -1.0;
        findStartBalances();
    } else {
        for (int i = 0; i < linkCount; ++i) {
            const double dq = lamda * change[i];
            const double qi = q0[i] + dq;
            trial[i] = qi;
            x[from[i]] -= qi;
            x[to[i]] += qi;
            if constexpr (withErrors) {
                const double absDq = std::fabs(dq);
                if (absDq > largestChange) {
                    largestChange = absDq;
                    largestChangeLink = i;
                }
                flowChangeSum += absDq;
                flowSum += std::fabs(qi);
            }
        }
    }

    // Head losses at the trial flows, kind by kind; each link's depends on its own flow alone.
    findOpenPipeHeadLosses(q);
    for (int i : closedPipes) HeadLossModel::closedLinkHeadLoss(q[i], headLoss[i], gradient[i]);
    for (int i : operatedLinks) {
        Link* link = links[i];
        link->findHeadLoss(network, q[i]);
        headLoss[i] = link->headLoss;
        gradient[i] = link->headLossGradient;
    }

    // An active pressure valve takes whatever head difference the nodes leave it; every other
    // link's departure from its head-loss law is an error.
    double* const loss = headLoss.data();
    const double* const g = gradient.data();
    double largestHeadError = 0.0;
    int32_t largestHeadErrorLink = -1;
    double headErrorSum = 0.0;
    if constexpr (withErrors) {
        // A whole step's heads are the new heads already found (1 dh + h is h + dh to the bit).
        const bool wholeStep = lamda == 1.0 && newHeadsCurrent;
        const double* const next = newHead.data();
        for (int i = 0; i < linkCount; ++i) {
            const int n1 = from[i];
            const int n2 = to[i];
            const double e = wholeStep ? next[n1] - next[n2]
                                       : (lamda * dh[n1] + h[n1]) - (lamda * dh[n2] + h[n2]);
            if (g[i] == 0.0) loss[i] = e;
            const double err = e - loss[i];
            if (std::fabs(err) > largestHeadError) {
                largestHeadError = std::fabs(err);
                largestHeadErrorLink = i;
            }
            headErrorSum += err * err;
        }
    } else {
        // Not only an active pressure valve: a valve or pump on a flat stretch of its curve has
        // no gradient either. Only a link whose loss comes from its own operation can have none.
        for (int i : operatedLinks) {
            const int n1 = from[i];
            const int n2 = to[i];
            if (g[i] == 0.0) loss[i] = (lamda * dh[n1] + h[n1]) - (lamda * dh[n2] + h[n2]);
        }
    }

    // Nodes: outflows at the trial heads and what remains unbalanced.
    if constexpr (!withErrors) {
        findNodeOutflows(lamda);
        return 0.0;
    }
    NodeErrors nodeErrors;
    findNodeOutflows(lamda, &nodeErrors);

    maxFlowChange = largestChange;
    maxFlowChangeLink = largestChangeLink;
    maxHeadError = largestHeadError;
    maxHeadErrorLink = largestHeadErrorLink;
    maxFlowError = nodeErrors.largest;
    maxFlowErrorNode = nodeErrors.largestNode;
    maxHeldFlowError = nodeErrors.largestHeld;
    if (linkCount == 0)
        flowChangeRatio = 0.0;
    else
        flowChangeRatio = flowSum > 0.0 ? flowChangeSum / flowSum : flowChangeSum;
    const double linkTerm = linkCount > 0 ? headErrorSum / linkCount : 0.0;
    const double nodeTerm = nodeCount > 0 ? nodeErrors.squareSum / nodeCount : 0.0;
    return std::sqrt(linkTerm + nodeTerm);
}

void GGASolver::findNodeOutflows(double lamda, NodeErrors* errors) {
    // Leakage is shared out to the junctions at the ends of each leaking link first.
    const bool leaks = network->leakageModel != nullptr;
    if (leaks) {
        std::fill(outflow.begin(), outflow.end(), 0.0);
        std::fill(outflowGradient.begin(), outflowGradient.end(), 0.0);
        findLeakageFlows(lamda);
    }
    // Without leakage, emitters or a demand model every junction draws its full demand, in a
    // loop that calls nothing.
    const bool fullDemandsOnly = !leaks && !anyEmitter && fixedDemands;
#ifdef GGA_BY_FOURS
    if (fullDemandsOnly && byFours) {
        findFullDemandOutflowsByFours(errors);
        return;
    }
#endif
    if (errors == nullptr) {
        if (fullDemandsOnly)
            findJunctionOutflows<true, false>(lamda, nullptr, 0, nodeCount);
        else
            findJunctionOutflows<false, false>(lamda, nullptr, 0, nodeCount);
    } else if (fullDemandsOnly) {
        findJunctionOutflows<true, true>(lamda, errors, 0, nodeCount);
    } else {
        findJunctionOutflows<false, true>(lamda, errors, 0, nodeCount);
    }
}

template <bool fullDemandsOnly, bool withErrors>
void GGASolver::findJunctionOutflows(double lamda, NodeErrors* errors, int first, int last) {
    double* const x = xQ.data();
    double* const out = outflow.data();
    double* const outGradient = outflowGradient.data();
    double* const actual = actualDemand.data();
    const double* const full = fullDemand.data();
    const double* const h = head.data();
    const double* const dh = dH.data();
    const uint8_t* const kind = nodeKind.data();
    const uint8_t* const emitterAt = hasEmitter.data();
    const uint8_t* const fixed = fixedGrade.data();
    const uint8_t* const held = valveHeld.data();
    const bool leaks = !fullDemandsOnly && network->leakageModel != nullptr;
    // The figures go on from those given and are kept in locals: a store into a table could
    // otherwise be taken to change them. Every node but a junction is left with no imbalance, so
    // only junctions count.
    NodeErrors found;
    if constexpr (withErrors) found = *errors;
    double largest = found.largest;
    int32_t largestNode = found.largestNode;
    double largestHeld = found.largestHeld;
    double squareSum = found.squareSum;
    for (int i = first; i < last; ++i) {
        if (kind[i] != Node::JUNCTION) {
            out[i] = x[i];
            outGradient[i] = 0.0;
            x[i] = 0.0;
            continue;
        }
        // Only a junction can be left unbalanced.
        double o = leaks ? out[i] : 0.0;
        double og = leaks ? outGradient[i] : 0.0;
        double xi = x[i];
        const double hi = lamda * dh[i] + h[i];
        if (!fullDemandsOnly && emitterAt[i]) {
            double g = 0.0;
            const double qe = nodes[i]->findEmitterFlow(hi, g);
            o += qe;
            og += g;
            xi -= qe;
        }
        // A junction held at its minimum pressure delivers what reaches it; one held by a
        // valve still draws its own demand, and the valve's flow makes up the balance.
        if (fixed[i] && !held[i]) {
            actual[i] = xi;
            o += xi;
            xi = 0.0;
        } else if (fullDemandsOnly || fixedDemands) {
            actual[i] = full[i];
            o += full[i];
            xi -= full[i];
        } else {
            // A demand model may read the junction's last actual demand.
            Node* node = nodes[i];
            node->actualDemand = actual[i];
            double g = 0.0;
            const double qd = node->findActualDemand(network, hi, g);
            og += g;
            xi -= qd;
            actual[i] = qd;
            node->actualDemand = qd;
            o += qd;
        }
        out[i] = o;
        outGradient[i] = og;
        x[i] = xi;
        if constexpr (withErrors) {
            const double absXi = std::fabs(xi);
            squareSum += xi * xi;
            if (held[i] && absXi > largestHeld) largestHeld = absXi;
            if (absXi > largest) {
                largest = absXi;
                largestNode = i;
            }
        }
    }
    if constexpr (withErrors) *errors = {largest, largestNode, largestHeld, squareSum};
}

GGASolver::NodeErrors GGASolver::findFullDemandOutflows(int first, int last, bool withErrors,
                                                        NodeErrors running) {
    if (withErrors)
        findJunctionOutflows<true, true>(0.0, &running, first, last);
    else
        findJunctionOutflows<true, false>(0.0, nullptr, first, last);
    return running;
}

void GGASolver::findLeakageFlows(double lamda) {
    for (int k : leakingLinks) {
        Link* link = links[k];
        const int n1 = fromIndex[k];
        const int n2 = toIndex[k];
        const bool junction1 = nodeKind[n1] == Node::JUNCTION;
        const bool junction2 = nodeKind[n2] == Node::JUNCTION;
        if (!junction1 && !junction2) continue;
        const double p1 = lamda * dH[n1] + head[n1] - elevation[n1];
        const double p2 = lamda * dH[n2] + head[n2] - elevation[n2];
        const double pa = (p1 + p2) * 0.5;
        // Without pressure nothing leaks; the last trial's leakage must not linger.
        if (pa <= 0.0) {
            link->leakage = 0.0;
            continue;
        }
        double gl = 0.0;
        link->leakage = link->findLeakage(network, pa, gl);
        const double share =
            (p1 * p2 > 0.0 && junction1 && junction2) ? link->leakage * 0.5 : link->leakage;
        if (p1 > 0.0 && junction1) {
            outflow[n1] += share;
            outflowGradient[n1] += gl;
            xQ[n1] -= share;
        }
        if (p2 > 0.0 && junction2) {
            outflow[n2] += share;
            outflowGradient[n2] += gl;
            xQ[n2] -= share;
        }
    }
}

void GGASolver::addNodeTerms(int first, int last) {
    double* const x = xQ.data();
    double* const d = diag.data();
    double* const b = rhs.data();
    const double* const h = head.data();
    const uint8_t* const fixed = fixedGrade.data();
    const uint8_t* const kind = nodeKind.data();
    const double* const out = outflow.data();
    const double* const outGradient = outflowGradient.data();
    for (int i = first; i < last; ++i) {
        // Every junction's own outflow counts in its balance, fixed or not: a pressure valve
        // reads the balance of the node it holds.
        if (kind[i] == Node::JUNCTION) x[i] -= out[i];
        if (fixed[i]) {
            d[i] = 1.0;
            b[i] = h[i];
            continue;
        }
        if (kind[i] == Node::TANK) {
            // A free tank always has a weight and a step (see setFixedGradeNodes); the test keeps
            // a division by zero out even so.
            if (theta > 0.0 && tstep > 0.0) {
                const Tank* tank = static_cast<const Tank*>(nodes[i]);
                const double s = tank->area / (theta * tstep);
                d[i] += s;
                b[i] += (1.0 - theta) * tank->pastOutflow / theta + s * tank->pastHead;
            }
        } else if (kind[i] == Node::JUNCTION) {
            d[i] += outGradient[i];
            b[i] += h[i] * outGradient[i];
        }
        b[i] += x[i];
    }
}

int GGASolver::findHeadChanges() {
    newHeadsCurrent = false;
    double* const x = xQ.data();
    double* const d = diag.data();
    double* const b = rhs.data();
    const double* const h = head.data();
    const uint8_t* const fixed = fixedGrade.data();
    std::fill(xQ.begin(), xQ.end(), 0.0);
    std::fill(diag.begin(), diag.end(), 0.0);
    std::fill(rhs.begin(), rhs.end(), 0.0);

    // Links: the linearised head-loss law of each link joins its two node equations.
    const int32_t* const from = fromIndex.data();
    const int32_t* const to = toIndex.data();
    const uint8_t* const loop = selfLoop.data();
    const double* const flows = flow.data();
    const double* const loss = headLoss.data();
    const double* const gradients = gradient.data();
    double* const off = offDiag.data();
    for (int i = 0; i < linkCount; ++i) {
        const double g = gradients[i];
        off[i] = 0.0;
        // A link from a node to itself adds as much to its node as it takes away.
        if (g == 0.0 || loop[i]) continue;
        const int n1 = from[i];
        const int n2 = to[i];
        const double q = flows[i];
        x[n1] -= q;
        x[n2] += q;
        const double a = 1.0 / g;
        const double hg = loss[i] / g;
        if (!fixed[n1] && !fixed[n2]) off[i] = -a;
        if (!fixed[n1]) {
            d[n1] += a;
            b[n1] += hg;
        } else {
            b[n2] += a * h[n1];
        }
        if (fixed[n2]) {
            b[n1] += a * h[n2];
        } else {
            d[n2] += a;
            b[n2] -= hg;
        }
    }

    // Nodes: outflows, tank storage and fixed heads.
    int firstNode = 0;
#ifdef GGA_BY_FOURS
    if (byFours) firstNode = addNodeTermsByFours();
#endif
    addNodeTerms(firstNode, nodeCount);

    // Active pressure valves pass on the balance of the node they hold to their other node: the
    // valve carries what that node needs, at the old flows to begin with.
    for (int k : pressureValves) {
        if (gradient[k] > 0.0) continue;
        if (links[k]->isPRV()) {
            const int n1 = fromIndex[k];
            valveFlow[k] = -x[toIndex[k]];
            if (!fixed[n1]) b[n1] -= valveFlow[k];
        } else {
            const int n2 = toIndex[k];
            valveFlow[k] = x[fromIndex[k]];
            if (!fixed[n2]) b[n2] += valveFlow[k];
        }
    }

    matrixSolver->setCoefficients(nodeCount, linkCount, d, offDiag.data(), b);
    const int result = matrixSolver->solve(nodeCount, dH.data());
    if (result >= 0) return result;
    for (int i = 0; i < nodeCount; ++i) dH[i] -= h[i];
    return -1;
}

inline double GGASolver::flowDecrease(int i) const {
    const int n1 = fromIndex[i];
    const int n2 = toIndex[i];
    const double dh = (head[n1] + dH[n1]) - (head[n2] + dH[n2]);
    return flowDecreaseOf(flow[i], headLoss[i], gradient[i], dh, powerPump[i]);
}

void GGASolver::findFlowChanges() {
    // The new heads serve the flow changes, the evaluation of a whole step and the step itself.
    const double* const h = head.data();
    const double* const dh = dH.data();
    double* const next = newHead.data();
    for (int n = 0; n < nodeCount; ++n) next[n] = h[n] + dh[n];
    newHeadsCurrent = true;
    int first = 0;
#ifdef GGA_BY_FOURS
    if (byFours) first = findLinkFlowChangesByFours();
#endif
    findLinkFlowChanges(first, linkCount);
    // Active pressure valves take their flows from the balances of their nodes at the other
    // links' new flows; no other node's balance is wanted.
    if (valveEnds.empty()) return;
    findValveEndBalances(true);
}

void GGASolver::findLinkFlowChanges(int first, int last) {
    // Links with a head-loss law: the change that the new heads ask for. The tables are read
    // through pointers taken here: a read that only some links make would otherwise fetch its
    // table's address again for every link.
    const int32_t* const from = fromIndex.data();
    const int32_t* const to = toIndex.data();
    const uint8_t* const halved = powerPump.data();
    const double* const next = newHead.data();
    const double* const q = flow.data();
    const double* const loss = headLoss.data();
    const double* const g = gradient.data();
    double* const change = dQ.data();
    for (int i = first; i < last; ++i) {
        change[i] = 0.0;
        if (g[i] == 0.0) continue;
        const int n1 = from[i];
        const int n2 = to[i];
        const double newDh = next[n1] - next[n2];
        change[i] = -flowDecreaseOf(q[i], loss[i], g[i], newDh, halved[i]);
    }
}

void GGASolver::findValveFlows() {
    // Active pressure valves: the flow that balances the node each holds, with the other links'
    // flows of this same trial. A valve's own flow enters the balance of its other node, so a
    // valve upstream of another sees the downstream one's new flow when it comes later.
    double* const balance = nodeBalance.data();
    for (int k : pressureValves) {
        if (gradient[k] != 0.0) continue;
        const int n1 = fromIndex[k];
        const int n2 = toIndex[k];
        const double newFlow = links[k]->isPRV() ? -balance[n2] : balance[n1];
        dQ[k] = newFlow - flow[k];
        if (selfLoop[k]) continue;
        balance[n1] -= newFlow;
        balance[n2] += newFlow;
    }
}

// The balances of the valves' end nodes alone at the other links' new flows: the balance left
// by assembly (the old flows) and each link's flow decrease, link by link in ascending order.
// The decreases are those of the flow changes already found, or found here from the present
// head changes (between the re-solves on one factor).
void GGASolver::findValveEndBalances(bool fromChanges) {
    double* const balance = nodeBalance.data();
    for (int n : valveEnds) {
        double b = xQ[n];
        for (int j = nodeLinkStart[n]; j < nodeLinkStart[n + 1]; ++j) {
            const int i = nodeLinks[j];
            if (gradient[i] == 0.0 || selfLoop[i]) continue;
            const double d = fromChanges ? -dQ[i] : flowDecrease(i);
            if (fromIndex[i] == n)
                b += d;
            else
                b -= d;
        }
        balance[n] = b;
    }
    findValveFlows();
}

void GGASolver::settleValveFlows() {
    findValveEnds();
    if (valveEnds.empty()) return;
    findValveEndBalances(false);
    for (int pass = 0; pass < MAX_VALVE_PASSES; ++pass) {
        double largest = 0.0;
        for (int k : pressureValves) {
            if (gradient[k] != 0.0) continue;
            const int other = links[k]->isPRV() ? fromIndex[k] : toIndex[k];
            if (fixedGrade[other]) continue;
            largest = std::max(largest, std::fabs(flow[k] + dQ[k] - valveFlow[k]));
        }
        if (largest <= VALVE_FLOW_TOLERANCE) break;
        for (int k : pressureValves) {
            if (gradient[k] != 0.0) continue;
            const bool prv = links[k]->isPRV();
            const int other = prv ? fromIndex[k] : toIndex[k];
            if (fixedGrade[other]) continue;
            const double newFlow = flow[k] + dQ[k];
            // The valve's flow leaves a PRV's upstream node and enters a PSV's downstream one.
            rhs[other] += prv ? valveFlow[k] - newFlow : newFlow - valveFlow[k];
            valveFlow[k] = newFlow;
        }
        if (!matrixSolver->resolve(rhs.data(), dH.data())) break;
        for (int i = 0; i < nodeCount; ++i) dH[i] -= head[i];
        findValveEndBalances(false);
    }
    for (int n : valveEnds) valveEnd[n] = 0;
}

void GGASolver::findValveEnds() {
    valveEnds.clear();
    if (pressureValves.empty()) return;
    if (!nodeLinksGathered) gatherNodeLinks();
    for (int k : pressureValves) {
        if (gradient[k] != 0.0) continue;
        for (int n : {fromIndex[k], toIndex[k]}) {
            if (valveEnd[n]) continue;
            valveEnd[n] = 1;
            valveEnds.push_back(n);
        }
    }
}

double GGASolver::findStepSize() {
    double lamda = 1.0;
    errorNorm = findErrorNorm(1.0);
    if (stepSizing == RELAXATION && oldErrorNorm < 1.0) {
        const double halfStepNorm = findErrorNorm(0.5);
        if (halfStepNorm < errorNorm) {
            errorNorm = halfStepNorm;
            lamda = 0.5;
        } else {
            // Head losses and outflows must be those of the step actually taken.
            errorNorm = findErrorNorm(1.0);
        }
    }
    return lamda;
}

void GGASolver::updateSolution(double lamda) {
    if (lamda == 1.0 && newHeadsCurrent)
        head.swap(newHead);
    else
        for (int i = 0; i < nodeCount; ++i) head[i] += lamda * dH[i];
    newHeadsCurrent = false;
    // The last evaluation, at the step taken, worked out these very flows, to the bit.
    if (trialStep == lamda) {
        flow.swap(trialFlow);
        return;
    }
    for (int i = 0; i < linkCount; ++i) flow[i] += lamda * dQ[i];
}

bool GGASolver::hasConverged() const {
    return maxHeadError < headTolerance && maxFlowError < flowTolerance &&
           maxFlowChange < flowChangeLimit && flowChangeRatio < relativeAccuracy &&
           maxHeldFlowError < HELD_NODE_TOLERANCE;
}

bool GGASolver::linksChangedStatus() {
    bool changed = false;
    // The links listed with the loss kinds: no other link can change its status here.
    for (int i : statusLinks) {
        Link* link = links[i];
        const int n1 = fromIndex[i];
        const int n2 = toIndex[i];
        const int oldStatus = link->status;
        const bool valve = linkType[i] == Link::VALVE;
        const bool tank1 = nodeKind[n1] == Node::TANK;
        const bool tank2 = nodeKind[n2] == Node::TANK;
        if (link->status == Link::TEMP_CLOSED) link->status = Link::LINK_OPEN;
        if (valve) link->updateStatus(link->flow, head[n1], head[n2]);
        if (link->status > Link::LINK_CLOSED && ((tank1 && nodes[n1]->isClosed(link->flow)) ||
                                                 (tank2 && nodes[n2]->isClosed(-link->flow)))) {
            link->status = Link::TEMP_CLOSED;
            // A link closing now starts from the closed-link flow; one that stays closed keeps
            // the flow its last trial gave it, or the converged balance at its ends is undone.
            if (oldStatus != Link::TEMP_CLOSED) link->flow = CLOSED_FLOW;
        }
        if (link->status != oldStatus) {
            if (reportTrials) network->msgLog << "\n" << link->statusChangeText(oldStatus);
            changed = true;
        }
    }
    if (Control::applyPressureControls(*network)) changed = true;
    return changed;
}

void GGASolver::reportTrial(int trial, double lamda) {
    std::ostream& log = network->msgLog;
    const double lengthFactor = network->ucf(Units::LENGTH);
    const double flowFactor = network->ucf(Units::FLOW);
    log << "\n";
    log << "\n    Trial " << trial << ":";
    log << "\n    Step Size   = " << lamda;
    log << "\n    Error Norm  = " << errorNorm;
    log << "\n    Head Error  = " << maxHeadError * lengthFactor << " "
        << network->unitsLabel(Units::LENGTH);
    if (maxHeadErrorLink >= 0) log << " for Link " << links[maxHeadErrorLink]->name;
    log << "\n    Flow Error  = " << maxFlowError * flowFactor << " "
        << network->unitsLabel(Units::FLOW);
    if (maxFlowErrorNode >= 0) log << " at Node " << nodes[maxFlowErrorNode]->name;
    log << "\n    Flow Change = " << maxFlowChange * flowFactor << " "
        << network->unitsLabel(Units::FLOW);
    // A network without links has no link to name.
    if (maxFlowChangeLink >= 0) log << " for Link " << links[maxFlowChangeLink]->name;
    log << "\n    Total Flow Change Ratio = " << flowChangeRatio;
}
