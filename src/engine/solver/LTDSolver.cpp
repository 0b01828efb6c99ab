#include "LTDSolver.h"

#include <algorithm>
#include <cmath>

#include "Errors.h"
#include "Link.h"
#include "Network.h"
#include "Node.h"
#include "Pipe.h"
#include "QualModel.h"
#include "QualSource.h"
#include "Tank.h"

LTDSolver::LTDSolver(Network* nw) : QualSolver(nw) {
    nodeCount = static_cast<int32_t>(network->nodes().size());
    linkCount = static_cast<int32_t>(network->links().size());
    firstSegment.assign(linkCount, nullptr);
    lastSegment.assign(linkCount, nullptr);
    firstAtEndNode.assign(linkCount, 1);
    inflowVolume.assign(nodeCount, 0.0);
    inflowMass.assign(nodeCount, 0.0);
    mixed.assign(nodeCount, 0);
    qualTolerance = network->option(Options::QUAL_TOLERANCE) / network->ucf(Units::CONCEN);
}

Segment* LTDSolver::newSegment(double volume, double quality) {
    Segment* segment = segPool.getSegment(volume, quality);
    if (!segment) throw SystemError(SystemError::OUT_OF_MEMORY);
    return segment;
}

void LTDSolver::init() {
    // The tolerance is an option the user may change between runs of the same network.
    qualTolerance = network->option(Options::QUAL_TOLERANCE) / network->ucf(Units::CONCEN);
    segPool.reset();
    std::fill(inflowVolume.begin(), inflowVolume.end(), 0.0);
    std::fill(inflowMass.begin(), inflowMass.end(), 0.0);

    listNodeLinks();
    firstAtEndNode.assign(linkCount, 1);
    // Each link starts full of the water standing at its downstream end.
    for (int i = 0; i < linkCount; ++i) {
        Link* link = network->link(i);
        firstSegment[i] = nullptr;
        lastSegment[i] = nullptr;
        const double volume = link->getVolume();
        if (volume != 0.0) {
            firstSegment[i] = newSegment(volume, link->toNode->quality);
            lastSegment[i] = firstSegment[i];
        }
    }
    fillTracedTank();
    for (Node* node : network->nodes()) {
        if (node->type() != Node::TANK) continue;
        auto* tank = static_cast<Tank*>(node);
        tank->mixing.init(tank, &segPool, qualTolerance);
    }
    updateLinkQualities();
    network->qualBalance.init(findStoredMass());
}

void LTDSolver::reverseSegments(int link) {
    // Reverse the chain so that its first segment is again at the downstream end.
    Segment* previous = nullptr;
    Segment* segment = firstSegment[link];
    while (segment) {
        Segment* next = segment->next;
        segment->next = previous;
        previous = segment;
        segment = next;
    }
    lastSegment[link] = firstSegment[link];
    firstSegment[link] = previous;
    firstAtEndNode[link] = !firstAtEndNode[link];
}

int LTDSolver::solve(int* linkOrder, int dt) {
    tstep = dt;
    std::fill(mixed.begin(), mixed.end(), 0);
    traceNode =
        network->qualModel->type == QualModel::TRACE ? network->option(Options::TRACE_NODE) : -1;

    // The water standing in the links reacts before this step's water enters them: a link then
    // reacts its own volume over the step, not its volume plus the step's inflow, and water
    // ages by the time it spends in the links and no more.
    if (network->qualModel->isReactive()) react();

    // In flow order every junction and tank has received this step's inflows before its first
    // outflow is released, so its water passes on within the step: a tank gives out the water
    // its mixing leaves in it, the same that its mixing counts as gone.
    for (int k = 0; k < linkCount; ++k) {
        const int i = linkOrder[k];
        Link* link = network->link(i);
        if (link->flow == 0.0) continue;
        Node* upstream = link->flow < 0.0 ? link->toNode : link->fromNode;
        if (upstream->type() != Node::RESERVOIR && !mixed[upstream->index])
            mixAtNode(upstream->index);
        release(i);
        transport(i);
    }
    for (int i = 0; i < nodeCount; ++i)
        if (!mixed[i]) mixAtNode(i);
    updateLinkQualities();
    network->qualBalance.finalMass = findStoredMass();
    return 0;
}

void LTDSolver::release(int i) {
    Link* link = network->link(i);
    const double q = link->flow;
    if (q == 0.0) return;
    const double v = std::fabs(q) * tstep;
    Node* upstream = q < 0.0 ? link->toNode : link->fromNode;
    firstAtEndNode[i] = q > 0.0;
    const double c = upstream->quality;
    double released = c;
    QualityMassBalance& balance = network->qualBalance;

    if (upstream->qualSource && network->qualModel->type == QualModel::CHEM) {
        released = upstream->qualSource->getQuality(upstream);
        balance.massIn += (released - c) * v;
    }
    // Water a reservoir supplies enters the network here, once for every link it feeds, so the
    // term adds up to the reservoir's whole supply.
    if (upstream->type() == Node::RESERVOIR) balance.massIn += c * v;

    // Water close enough in quality to the newest segment joins it, which keeps the chains
    // short; the blend is weighted by volume so that no mass is gained or lost in the merge.
    Segment* last = lastSegment[i];
    if (last && std::fabs(last->quality - released) < qualTolerance) {
        last->quality = (last->volume * last->quality + v * released) / (last->volume + v);
        last->volume += v;
        return;
    }
    Segment* segment = newSegment(v, released);
    if (last)
        last->next = segment;
    else
        firstSegment[i] = segment;
    lastSegment[i] = segment;
}

void LTDSolver::react() {
    QualModel* model = network->qualModel;
    QualityMassBalance& balance = network->qualBalance;
    for (int i = 0; i < linkCount; ++i) {
        Link* link = network->link(i);
        if (link->type() != Link::PIPE) continue;
        auto* pipe = static_cast<Pipe*>(link);
        model->findMassTransferCoeff(pipe);
        for (Segment* s = firstSegment[i]; s; s = s->next) {
            const double before = s->quality;
            s->quality = model->reactInPipe(pipe, before, tstep);
            balance.massReacted += (before - s->quality) * s->volume;
        }
    }
    for (Node* node : network->nodes()) {
        if (node->type() != Node::TANK) continue;
        auto* tank = static_cast<Tank*>(node);
        balance.massReacted += tank->mixing.react(tank, model, tstep);
    }
}

void LTDSolver::transport(int i) {
    Link* link = network->link(i);
    const double q = link->flow;
    const int k = q >= 0.0 ? link->toNode->index : link->fromNode->index;
    double v = std::fabs(q) * tstep;
    while (v > 0.0 && firstSegment[i]) {
        Segment* s = firstSegment[i];
        // The newest segment delivers whatever the older ones could not: the link passes on
        // exactly the volume that entered it.
        const double d = (s == lastSegment[i] || v < s->volume) ? v : s->volume;
        inflowVolume[k] += d;
        inflowMass[k] += d * s->quality;
        v -= d;
        if (v >= 0.0 && d >= s->volume) {
            firstSegment[i] = s->next;
            if (!firstSegment[i]) lastSegment[i] = nullptr;
            segPool.freeSegment(s);
        } else {
            s->volume -= d;
        }
    }
}

void LTDSolver::mixAtNode(int i) {
    Node* node = network->node(i);
    QualityMassBalance& balance = network->qualBalance;
    mixed[i] = 1;

    // A negative demand brings in water free of the constituent; a source at the junction adds
    // its strength to that water when it is released.
    const bool junction = node->type() == Node::JUNCTION;
    if (junction && node->outflow < 0.0) inflowVolume[i] += -node->outflow * tstep;

    const bool reservoir = node->type() == Node::RESERVOIR;
    if (i == traceNode && !reservoir) {
        // The trace node turns all the water reaching it into traced water; what that water
        // already carried is replaced, not added. A traced reservoir counts its water where it
        // supplies it, and what flows into it leaves the network as at any reservoir.
        balance.massIn += inflowVolume[i] * node->quality - inflowMass[i];
        // A traced tank stores the traced water it takes in, and gives out what it stores.
        if (node->type() == Node::TANK) {
            static_cast<Tank*>(node)->mixing.findQuality(node->outflow * tstep, inflowVolume[i],
                                                         inflowVolume[i] * node->quality, &segPool);
        }
    } else if (junction) {
        // A junction that receives no water shows the water standing at it.
        double standing = 0.0;
        if (inflowVolume[i] > 0.0)
            node->quality = inflowMass[i] / inflowVolume[i];
        else if (findStandingQuality(i, standing))
            node->quality = standing;
    } else if (node->type() == Node::TANK) {
        auto* tank = static_cast<Tank*>(node);
        node->quality = tank->mixing.findQuality(node->outflow * tstep, inflowVolume[i],
                                                 inflowMass[i], &segPool);
    } else {
        // A reservoir keeps its quality; what flows into one has left the network.
        balance.massOut += inflowMass[i];
    }

    // The demand draws off at most the water that reached the junction.
    if (junction && node->outflow > 0.0) {
        const double drawn = std::min(std::max(inflowVolume[i], 0.0), node->outflow * tstep);
        balance.massOut += drawn * node->quality;
    }
    inflowVolume[i] = 0.0;
    inflowMass[i] = 0.0;
}

// A traced tank holds traced water from the start, counted as stored like any tank's water.
void LTDSolver::fillTracedTank() {
    if (!network->qualModel || network->qualModel->type != QualModel::TRACE) return;
    const int traced = network->option(Options::TRACE_NODE);
    if (traced < 0 || traced >= nodeCount) return;
    Node* node = network->node(traced);
    if (node->type() == Node::TANK) node->quality = QualModel::FULL_TRACE;
}

void LTDSolver::listNodeLinks() {
    nodeLinkStart.assign(nodeCount + 1, 0);
    for (Link* link : network->links()) {
        ++nodeLinkStart[link->fromNode->index + 1];
        ++nodeLinkStart[link->toNode->index + 1];
    }
    for (int n = 0; n < nodeCount; ++n) nodeLinkStart[n + 1] += nodeLinkStart[n];
    nodeLinks.assign(nodeLinkStart[nodeCount], 0);
    std::vector<int> filled(nodeLinkStart.begin(), nodeLinkStart.end() - 1);
    for (int i = 0; i < linkCount; ++i) {
        Link* link = network->link(i);
        nodeLinks[filled[link->fromNode->index]++] = i;
        nodeLinks[filled[link->toNode->index]++] = i;
    }
}

bool LTDSolver::findStandingQuality(int n, double& quality) const {
    double volume = 0.0;
    double mass = 0.0;
    for (int k = nodeLinkStart[n]; k < nodeLinkStart[n + 1]; ++k) {
        const int i = nodeLinks[k];
        const bool atEndNode = network->link(i)->toNode->index == n;
        const Segment* s =
            atEndNode == static_cast<bool>(firstAtEndNode[i]) ? firstSegment[i] : lastSegment[i];
        if (!s) continue;
        volume += s->volume;
        mass += s->volume * s->quality;
    }
    if (volume <= 0.0) return false;
    quality = mass / volume;
    return true;
}

void LTDSolver::updateLinkQualities() {
    for (int i = 0; i < linkCount; ++i) {
        Link* link = network->link(i);
        double volume = 0.0;
        double mass = 0.0;
        for (Segment* s = firstSegment[i]; s; s = s->next) {
            volume += s->volume;
            mass += s->volume * s->quality;
        }
        link->quality =
            volume > 0.0 ? mass / volume : (link->fromNode->quality + link->toNode->quality) / 2.0;
    }
}

double LTDSolver::findStoredMass() const {
    double mass = 0.0;
    for (Link* link : network->links()) mass += link->getVolume() * link->quality;
    for (Node* node : network->nodes()) {
        if (node->type() != Node::TANK) continue;
        const double tankMass = static_cast<Tank*>(node)->mixing.storedMass();
        if (tankMass > 0.0) mass += tankMass;
    }
    // Water that reached a junction on a flow loop after the junction had passed on this
    // step's water waits there for the next step.
    for (double waiting : inflowMass) mass += waiting;
    return mass;
}
