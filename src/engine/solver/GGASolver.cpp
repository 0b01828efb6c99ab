#include "GGASolver.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Control.h"
#include "Errors.h"
#include "Link.h"
#include "MatrixSolver.h"
#include "Network.h"
#include "Node.h"
#include "Tank.h"

namespace {

constexpr double HUGE_LIMIT = std::numeric_limits<double>::max();
// ft; the head test used when the options give no head tolerance
constexpr double DEFAULT_HEAD_TOLERANCE = 0.005;
// cfs standing for no flow in a link that the status check closes
constexpr double CLOSED_FLOW = 1e-6;
// cfs; the most a closed link may carry in a balanced solution (1e4 ft across its resistance)
constexpr double MAX_CLOSED_LINK_FLOW = 1e-4;
// A pressure valve's flow is found from the balance of the node it holds as that balance stood
// before the trial's other flow changes, so it lags them by one trial. Whatever limits the
// convergence test uses, the trials go on until those nodes balance to this much (cfs): the
// floor that closed links' own flows set.
constexpr double HELD_NODE_TOLERANCE = 1e-6;

} // namespace

GGASolver::GGASolver(Network* nw, MatrixSolver* ms) : HydSolver(nw, ms) {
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

    dH.assign(nodeCount, 0.0);
    dQ.assign(linkCount, 0.0);
    xQ.assign(nodeCount, 0.0);
    fromIndex.assign(linkCount, 0);
    toIndex.assign(linkCount, 0);
    nodeKind.assign(nodeCount, Node::JUNCTION);
    selfLoop.assign(linkCount, 0);
    valveHeld.assign(nodeCount, 0);
    pressureValves.reserve(linkCount);
    tanks.reserve(nodeCount);
    leakingLinks.reserve(linkCount);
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

    tanks.clear();
    for (int i = 0; i < nodeCount; ++i) {
        nodeKind[i] = static_cast<uint8_t>(nodes[i]->type());
        if (nodeKind[i] == Node::TANK) tanks.push_back(i);
    }
    pressureValves.clear();
    leakingLinks.clear();
    for (int i = 0; i < linkCount; ++i) {
        const Link* link = links[i];
        fromIndex[i] = link->fromNode->index;
        toIndex[i] = link->toNode->index;
        selfLoop[i] = fromIndex[i] == toIndex[i];
        if (link->isPRV() || link->isPSV()) pressureValves.push_back(i);
        if (link->canLeak()) leakingLinks.push_back(i);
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

        // A new set of statuses needs head losses and outflows that match it before assembly.
        if (statusChanged) oldErrorNorm = findErrorNorm(0.0);

        const int badRow = findHeadChanges();
        if (badRow >= 0) {
            network->msgLog << "\n"
                            << "  Hydraulic matrix ill-conditioned at node " << nodes[badRow]->name;
            return FAILED_ILL_CONDITIONED;
        }
        findFlowChanges();
        const double lamda = findStepSize();
        updateSolution(lamda);
        if (reportTrials) reportTrial(trials, lamda);

        statusChanged = false;
        if (hasConverged()) {
            statusChanged = linksChangedStatus();
            if (!statusChanged)
                return closedLinksCarryNoFlow() ? SUCCESSFUL : FAILED_NO_CONVERGENCE;
        }
        ++trials;
    }
    return FAILED_NO_CONVERGENCE;
}

void GGASolver::setFixedGradeNodes() {
    // Every node a valve held is freed before any is fixed again, so that two valves sharing a
    // node give the same result whatever their order. The record survives between solves: the
    // demand-reduction re-solves start from the nodes the last solve left fixed.
    for (int i = 0; i < nodeCount; ++i) {
        if (!valveHeld[i]) continue;
        nodes[i]->fixedGrade = false;
        valveHeld[i] = 0;
    }
    for (int k : pressureValves) {
        const Link* link = links[k];
        if (link->status != Link::VALVE_ACTIVE) continue;
        const int n = link->isPRV() ? toIndex[k] : fromIndex[k];
        if (nodeKind[n] != Node::JUNCTION) continue;
        Node* node = nodes[n];
        node->fixedGrade = true;
        node->head = link->setting + node->elevation;
        valveHeld[n] = 1;
    }

    // With a step behind it a tank's level follows its inflow; at the start of a run, or with
    // no time weight, it stays where the simulator put it.
    if (theta > 0.0 && tstep > 0.0) {
        for (int i : tanks) nodes[i]->fixedGrade = false;
    }
}

double GGASolver::findErrorNorm(double lamda) {
    maxFlowError = 0.0;
    maxHeadError = 0.0;
    maxFlowChange = 0.0;
    maxHeadErrorLink = -1;
    maxFlowErrorNode = -1;
    maxFlowChangeLink = linkCount > 0 ? 0 : -1;
    std::fill(xQ.begin(), xQ.end(), 0.0);

    // Links: flow balance contributions and departures from the head-loss law.
    double headErrorSum = 0.0;
    double flowChangeSum = 0.0;
    double flowSum = 0.0;
    for (int i = 0; i < linkCount; ++i) {
        Link* link = links[i];
        const int n1 = fromIndex[i];
        const int n2 = toIndex[i];
        const double dq = lamda * dQ[i];
        const double q = link->flow + dq;
        xQ[n1] -= q;
        xQ[n2] += q;
        const double absDq = std::fabs(dq);
        if (absDq > maxFlowChange) {
            maxFlowChange = absDq;
            maxFlowChangeLink = i;
        }
        flowChangeSum += absDq;
        flowSum += std::fabs(q);

        link->findHeadLoss(network, q);
        const double e = (lamda * dH[n1] + nodes[n1]->head) - (lamda * dH[n2] + nodes[n2]->head);
        // An active pressure valve takes whatever head difference the nodes leave it.
        if (link->headLossGradient == 0.0) link->headLoss = e;
        const double err = e - link->headLoss;
        if (std::fabs(err) > maxHeadError) {
            maxHeadError = std::fabs(err);
            maxHeadErrorLink = i;
        }
        headErrorSum += err * err;
    }
    const double linkTerm = linkCount > 0 ? headErrorSum / linkCount : 0.0;

    // Nodes: outflows at the trial heads and what remains unbalanced.
    for (int i = 0; i < nodeCount; ++i) {
        nodes[i]->outflow = 0.0;
        nodes[i]->outflowGradient = 0.0;
    }
    if (network->leakageModel) findLeakageFlows(lamda);
    for (int i = 0; i < nodeCount; ++i) {
        Node* node = nodes[i];
        if (nodeKind[i] != Node::JUNCTION) {
            node->outflow = xQ[i];
            xQ[i] = 0.0;
            continue;
        }
        const double h = lamda * dH[i] + node->head;
        double g = 0.0;
        const double qe = node->findEmitterFlow(h, g);
        node->outflow += qe;
        node->outflowGradient += g;
        xQ[i] -= qe;
        // A junction held at its minimum pressure delivers what reaches it; one held by a
        // valve still draws its own demand, and the valve's flow makes up the balance.
        if (node->fixedGrade && !valveHeld[i]) {
            node->actualDemand = xQ[i];
            node->outflow += xQ[i];
            xQ[i] = 0.0;
        } else {
            const double qd = node->findActualDemand(network, h, g);
            node->outflowGradient += g;
            xQ[i] -= qd;
            node->actualDemand = qd;
            node->outflow += qd;
        }
    }
    double flowErrorSum = 0.0;
    maxHeldFlowError = 0.0;
    for (int i = 0; i < nodeCount; ++i) {
        const double x = xQ[i];
        flowErrorSum += x * x;
        if (valveHeld[i] && std::fabs(x) > maxHeldFlowError) maxHeldFlowError = std::fabs(x);
        if (std::fabs(x) > maxFlowError) {
            maxFlowError = std::fabs(x);
            maxFlowErrorNode = i;
        }
    }
    const double nodeTerm = nodeCount > 0 ? flowErrorSum / nodeCount : 0.0;

    if (linkCount == 0)
        flowChangeRatio = 0.0;
    else
        flowChangeRatio = flowSum > 0.0 ? flowChangeSum / flowSum : flowChangeSum;

    return std::sqrt(linkTerm + nodeTerm);
}

void GGASolver::findLeakageFlows(double lamda) {
    for (int k : leakingLinks) {
        Link* link = links[k];
        const int n1 = fromIndex[k];
        const int n2 = toIndex[k];
        const bool junction1 = nodeKind[n1] == Node::JUNCTION;
        const bool junction2 = nodeKind[n2] == Node::JUNCTION;
        if (!junction1 && !junction2) continue;
        Node* node1 = nodes[n1];
        Node* node2 = nodes[n2];
        const double p1 = lamda * dH[n1] + node1->head - node1->elevation;
        const double p2 = lamda * dH[n2] + node2->head - node2->elevation;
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
            node1->outflow += share;
            node1->outflowGradient += gl;
            xQ[n1] -= share;
        }
        if (p2 > 0.0 && junction2) {
            node2->outflow += share;
            node2->outflowGradient += gl;
            xQ[n2] -= share;
        }
    }
}

int GGASolver::findHeadChanges() {
    std::fill(xQ.begin(), xQ.end(), 0.0);
    matrixSolver->reset();

    // Links: the linearised head-loss law of each link joins its two node equations.
    for (int i = 0; i < linkCount; ++i) {
        const Link* link = links[i];
        const double g = link->headLossGradient;
        // A link from a node to itself adds as much to its node as it takes away.
        if (g == 0.0 || selfLoop[i]) continue;
        const int n1 = fromIndex[i];
        const int n2 = toIndex[i];
        const Node* node1 = nodes[n1];
        const Node* node2 = nodes[n2];
        const double q = link->flow;
        xQ[n1] -= q;
        xQ[n2] += q;
        const double a = 1.0 / g;
        const double hg = link->headLoss / g;
        if (!node1->fixedGrade && !node2->fixedGrade) matrixSolver->addToOffDiag(i, -a);
        if (!node1->fixedGrade) {
            matrixSolver->addToDiag(n1, a);
            matrixSolver->addToRhs(n1, hg);
        } else {
            matrixSolver->addToRhs(n2, a * node1->head);
        }
        if (node2->fixedGrade) {
            matrixSolver->addToRhs(n1, a * node2->head);
        } else {
            matrixSolver->addToDiag(n2, a);
            matrixSolver->addToRhs(n2, -hg);
        }
    }

    // Nodes: outflows, tank storage and fixed heads.
    for (int i = 0; i < nodeCount; ++i) {
        const Node* node = nodes[i];
        // Every junction's own outflow counts in its balance, fixed or not: a pressure valve
        // reads the balance of the node it holds.
        if (nodeKind[i] == Node::JUNCTION) xQ[i] -= node->outflow;
        if (node->fixedGrade) {
            matrixSolver->setDiag(i, 1.0);
            matrixSolver->setRhs(i, node->head);
            continue;
        }
        if (nodeKind[i] == Node::TANK) {
            // A free tank always has a weight and a step (see setFixedGradeNodes); the test keeps
            // a division by zero out even so.
            if (theta > 0.0 && tstep > 0.0) {
                const Tank* tank = static_cast<const Tank*>(node);
                const double x = tank->area / (theta * tstep);
                matrixSolver->addToDiag(i, x);
                matrixSolver->addToRhs(i, (1.0 - theta) * tank->pastOutflow / theta +
                                              x * tank->pastHead);
            }
        } else if (nodeKind[i] == Node::JUNCTION) {
            matrixSolver->addToDiag(i, node->outflowGradient);
            matrixSolver->addToRhs(i, node->head * node->outflowGradient);
        }
        matrixSolver->addToRhs(i, xQ[i]);
    }

    // Active pressure valves pass on the balance of the node they hold to their other node.
    for (int k : pressureValves) {
        const Link* link = links[k];
        if (link->headLossGradient > 0.0) continue;
        if (link->isPRV()) {
            const int n1 = fromIndex[k];
            if (!nodes[n1]->fixedGrade) matrixSolver->addToRhs(n1, xQ[toIndex[k]]);
        } else {
            const int n2 = toIndex[k];
            if (!nodes[n2]->fixedGrade) matrixSolver->addToRhs(n2, xQ[fromIndex[k]]);
        }
    }

    const int result = matrixSolver->solve(nodeCount, dH.data());
    if (result >= 0) return result;
    for (int i = 0; i < nodeCount; ++i) dH[i] -= nodes[i]->head;
    return -1;
}

void GGASolver::findFlowChanges() {
    for (int i = 0; i < linkCount; ++i) {
        const Link* link = links[i];
        const int n1 = fromIndex[i];
        const int n2 = toIndex[i];
        const double q = link->flow;
        const double g = link->headLossGradient;
        dQ[i] = 0.0;
        if (g == 0.0) {
            if (link->isPRV())
                dQ[i] = -xQ[n2] - q;
            else if (link->isPSV())
                dQ[i] = xQ[n1] - q;
            continue;
        }
        const double dh = (nodes[n1]->head + dH[n1]) - (nodes[n2]->head + dH[n2]);
        double d = (link->headLoss - dh) / g;
        // A constant-power pump's curve is steep near zero flow; halving the flow at most keeps
        // the next trial on the curve.
        if (d > q && link->isConstHP() && link->status == Link::LINK_OPEN) d = q * 0.5;
        dQ[i] = -d;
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
    for (int i = 0; i < nodeCount; ++i) nodes[i]->head += lamda * dH[i];
    for (int i = 0; i < linkCount; ++i) links[i]->flow += lamda * dQ[i];
}

bool GGASolver::hasConverged() const {
    return maxHeadError < headTolerance && maxFlowError < flowTolerance &&
           maxFlowChange < flowChangeLimit && flowChangeRatio < relativeAccuracy &&
           maxHeldFlowError < HELD_NODE_TOLERANCE;
}

bool GGASolver::linksChangedStatus() {
    bool changed = false;
    for (int i = 0; i < linkCount; ++i) {
        Link* link = links[i];
        Node* node1 = nodes[fromIndex[i]];
        Node* node2 = nodes[toIndex[i]];
        const int oldStatus = link->status;
        if (link->status == Link::TEMP_CLOSED) link->status = Link::LINK_OPEN;
        link->updateStatus(link->flow, node1->head, node2->head);
        if (link->status > Link::LINK_CLOSED &&
            (node1->isClosed(link->flow) || node2->isClosed(-link->flow))) {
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

// A closed link stays in the equations as a very high resistance, so it carries next to nothing
// when the network can be balanced. One that carries real flow (heads thousands of feet apart
// across it) is supplying a demand that nothing open can: the time is not balanced.
bool GGASolver::closedLinksCarryNoFlow() {
    for (int i = 0; i < linkCount; ++i) {
        const Link* link = links[i];
        if (link->status != Link::LINK_CLOSED && link->status != Link::TEMP_CLOSED) continue;
        if (std::fabs(link->flow) <= MAX_CLOSED_LINK_FLOW) continue;
        network->msgLog << "\n  Closed link " << link->name << " carries "
                        << link->flow * network->ucf(Units::FLOW) << " "
                        << network->unitsLabel(Units::FLOW);
        return false;
    }
    return true;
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
