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
    water.assign(linkCount, LinkWater());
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
    mergesAtTolerance = 0;
    std::fill(inflowVolume.begin(), inflowVolume.end(), 0.0);
    std::fill(inflowMass.begin(), inflowMass.end(), 0.0);

    listNodeLinks();
    firstAtEndNode.assign(linkCount, 1);
    // Each link starts full of the water standing at its downstream end.
    for (int i = 0; i < linkCount; ++i) {
        Link* link = network->link(i);
        firstSegment[i] = nullptr;
        lastSegment[i] = nullptr;
        water[i] = LinkWater();
        const double volume = link->getVolume();
        if (volume != 0.0) append(i, newSegment(volume, link->toNode->quality));
    }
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

void LTDSolver::append(int i, Segment* s) {
    LinkWater& w = water[i];
    if (s->quality < 0.0) w.negative = true;
    // Kept relative to the link's factor and offset.
    s->quality = (s->quality - w.offset) / w.factor;
    if (lastSegment[i])
        lastSegment[i]->next = s;
    else
        firstSegment[i] = s;
    lastSegment[i] = s;
    w.volume += s->volume;
    w.mass += s->volume * s->quality;
    ++w.segments;
    noteChange(i);
}

void LTDSolver::noteChange(int i) {
    if (++water[i].changes > 2 * water[i].segments + 64) recount(i);
}

void LTDSolver::recount(int i) {
    LinkWater& w = water[i];
    w.changes = 0;
    w.volume = 0.0;
    w.mass = 0.0;
    for (const Segment* s = firstSegment[i]; s; s = s->next) {
        w.volume += s->volume;
        w.mass += s->volume * s->quality;
    }
}

void LTDSolver::settle(int i) {
    LinkWater& w = water[i];
    w.volume = 0.0;
    w.mass = 0.0;
    w.negative = false;
    for (Segment* s = firstSegment[i]; s; s = s->next) {
        s->quality = w.factor * s->quality + w.offset;
        if (s->quality < 0.0) w.negative = true;
        w.volume += s->volume;
        w.mass += s->volume * s->quality;
    }
    w.factor = 1.0;
    w.offset = 0.0;
    w.changes = 0;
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
    if (last) {
        LinkWater& w = water[i];
        // A link of one segment takes its water's quality as it stands, at no cost: water
        // entering with an offset far above its own quality would lose its last digits to it.
        if (last == firstSegment[i] && (w.factor != 1.0 || w.offset != 0.0)) settle(i);
        const double quality = w.factor * last->quality + w.offset;
        const double gap = std::fabs(quality - released);
        if (std::fabs(gap - qualTolerance) <=
            1e-9 * (std::fabs(quality) + std::fabs(released) + qualTolerance))
            ++mergesAtTolerance;
        if (gap < qualTolerance) {
            const double blend = (last->volume * quality + v * released) / (last->volume + v);
            const double kept = (blend - w.offset) / w.factor;
            if (blend < 0.0) w.negative = true;
            w.mass += (last->volume + v) * kept - last->volume * last->quality;
            w.volume += v;
            last->quality = kept;
            last->volume += v;
            noteChange(i);
            return;
        }
    }
    append(i, newSegment(v, released));
}

void LTDSolver::react() {
    QualModel* model = network->qualModel;
    QualityMassBalance& balance = network->qualBalance;
    for (int i = 0; i < linkCount; ++i) {
        Link* link = network->link(i);
        if (link->type() != Link::PIPE) continue;
        reactInLink(i, static_cast<Pipe*>(link));
    }
    for (Node* node : network->nodes()) {
        if (node->type() != Node::TANK) continue;
        auto* tank = static_cast<Tank*>(node);
        balance.massReacted += tank->mixing.react(tank, model, tstep);
    }
}

void LTDSolver::reactInLink(int i, Pipe* pipe) {
    QualModel* model = network->qualModel;
    QualityMassBalance& balance = network->qualBalance;
    LinkWater& w = water[i];
    model->findMassTransferCoeff(pipe);
    double scale = 1.0;
    double shift = 0.0;
    // Below 0 the closed forms do not hold (reactions stop there), so such water is reacted
    // segment by segment.
    if (!w.negative && model->findLinearReaction(pipe, tstep, scale, shift)) {
        if (!firstSegment[i]) return;
        const double mass = w.factor * w.mass + w.offset * w.volume;
        balance.massReacted += (1.0 - scale) * mass - shift * w.volume;
        w.factor *= scale;
        w.offset = w.offset * scale + shift;
        // A factor near the limits of the number range (or 0) is given to the segments.
        if (!(w.factor > 1e-100 && w.factor < 1e100)) settle(i);
        return;
    }
    if (w.factor != 1.0 || w.offset != 0.0) settle(i);
    w.volume = 0.0;
    w.mass = 0.0;
    w.negative = false;
    w.changes = 0;
    for (Segment* s = firstSegment[i]; s; s = s->next) {
        const double before = s->quality;
        s->quality = model->reactInPipe(pipe, before, tstep);
        balance.massReacted += (before - s->quality) * s->volume;
        if (s->quality < 0.0) w.negative = true;
        w.volume += s->volume;
        w.mass += s->volume * s->quality;
    }
}

void LTDSolver::transport(int i) {
    Link* link = network->link(i);
    const double q = link->flow;
    const int k = q >= 0.0 ? link->toNode->index : link->fromNode->index;
    double v = std::fabs(q) * tstep;
    LinkWater& w = water[i];
    const double held = w.volume;
    while (v > 0.0 && firstSegment[i]) {
        Segment* s = firstSegment[i];
        // The newest segment delivers whatever the older ones could not: the link passes on
        // exactly the volume that entered it.
        const double d = (s == lastSegment[i] || v < s->volume) ? v : s->volume;
        inflowVolume[k] += d;
        inflowMass[k] += d * (w.factor * s->quality + w.offset);
        v -= d;
        if (v >= 0.0 && d >= s->volume) {
            firstSegment[i] = s->next;
            w.volume -= s->volume;
            w.mass -= s->volume * s->quality;
            --w.segments;
            segPool.freeSegment(s);
            if (!firstSegment[i]) {
                // An empty link holds nothing, whatever the sums' rounding left.
                lastSegment[i] = nullptr;
                water[i] = LinkWater();
                break;
            }
        } else {
            w.volume -= d;
            w.mass -= d * s->quality;
            s->volume -= d;
        }
        noteChange(i);
    }
    // What stays of water much larger than itself would carry the larger water's rounding.
    if (firstSegment[i] && w.volume < 1e-4 * held) recount(i);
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
        mass += s->volume * segmentQuality(i, s);
    }
    if (volume <= 0.0) return false;
    quality = mass / volume;
    return true;
}

void LTDSolver::updateLinkQualities() {
    for (int i = 0; i < linkCount; ++i) {
        Link* link = network->link(i);
        const LinkWater& w = water[i];
        link->quality = firstSegment[i] && w.volume > 0.0
                            ? w.factor * (w.mass / w.volume) + w.offset
                            : (link->fromNode->quality + link->toNode->quality) / 2.0;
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
