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
    linkVolume.assign(linkCount, 0.0);
    flows.assign(linkCount, 0.0);
    fromIndex.assign(linkCount, 0);
    toIndex.assign(linkCount, 0);
    nodeKind.assign(nodeCount, 0);
    for (int n = 0; n < nodeCount; ++n) nodeKind[n] = static_cast<char>(network->node(n)->type());
    reaction.assign(linkCount, PipeReaction());
    pipes.clear();
    tanks.clear();
    for (int i = 0; i < linkCount; ++i) {
        linkVolume[i] = network->link(i)->getVolume();
        fromIndex[i] = network->link(i)->fromNode->index;
        toIndex[i] = network->link(i)->toNode->index;
        if (network->link(i)->type() == Link::PIPE) pipes.push_back(i);
    }
    for (Node* node : network->nodes())
        if (node->type() == Node::TANK) tanks.push_back(static_cast<Tank*>(node));
    // Each link starts full of the water standing at its downstream end.
    for (int i = 0; i < linkCount; ++i) {
        Link* link = network->link(i);
        firstSegment[i] = nullptr;
        lastSegment[i] = nullptr;
        water[i] = LinkWater();
        const double volume = linkVolume[i];
        if (volume != 0.0) append(i, newSegment(volume, link->toNode->quality));
    }
    fillTracedTank();
    for (Node* node : network->nodes()) {
        if (node->type() != Node::TANK) continue;
        auto* tank = static_cast<Tank*>(node);
        tank->mixing.init(tank, &segPool, qualTolerance);
    }
    network->qualBalance.init(findStoredMass(updateLinkQualities()));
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
    s->quality = w.kept(s->quality);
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

    // The flows are read once, in the order the links are stored, rather than from each link's
    // record in the order the water passes them.
    for (int i = 0; i < linkCount; ++i) flows[i] = network->link(i)->flow;

    // The water standing in the links reacts before this step's water enters them: a link then
    // reacts its own volume over the step, not its volume plus the step's inflow, and water
    // ages by the time it spends in the links and no more.
    if (network->qualModel->isReactive()) react();

    // In flow order every junction and tank has received this step's inflows before its first
    // outflow is released, so its water passes on within the step: a tank gives out the water
    // its mixing leaves in it, the same that its mixing counts as gone.
    for (int k = 0; k < linkCount; ++k) {
        // The oldest water of a link was stored long ago, far from what the step has touched:
        // it is asked for some links ahead of its use, with the newest water, and then the
        // water after the oldest.
        if (k + 2 * PREFETCH_LINKS < linkCount) {
            const int j = linkOrder[k + 2 * PREFETCH_LINKS];
            if (const Segment* s = firstSegment[j]) __builtin_prefetch(s);
            if (const Segment* s = lastSegment[j]) __builtin_prefetch(s);
        }
        if (k + PREFETCH_LINKS < linkCount) {
            const Segment* s = firstSegment[linkOrder[k + PREFETCH_LINKS]];
            if (s && s->next) __builtin_prefetch(s->next);
        }
        const int i = linkOrder[k];
        const double q = flows[i];
        if (q == 0.0) continue;
        const int upstream = q < 0.0 ? toIndex[i] : fromIndex[i];
        if (nodeKind[upstream] != Node::RESERVOIR && !mixed[upstream]) mixAtNode(upstream);
        release(i);
        transport(i);
    }
    for (int i = 0; i < nodeCount; ++i)
        if (!mixed[i]) mixAtNode(i);
    network->qualBalance.finalMass = findStoredMass(updateLinkQualities());
    return 0;
}

void LTDSolver::release(int i) {
    const double q = flows[i];
    if (q == 0.0) return;
    const double v = std::fabs(q) * tstep;
    Node* upstream = network->node(q < 0.0 ? toIndex[i] : fromIndex[i]);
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
    if (nodeKind[upstream->index] == Node::RESERVOIR) balance.massIn += c * v;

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
            const double kept = w.kept(blend);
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
    double reacted = 0.0;
    for (int i : pipes) {
        if (!firstSegment[i]) continue;
        // The closed form depends on the pipe's flow and the step only: it is found again when
        // either has changed (at a new hydraulic step, mostly).
        PipeReaction& r = reaction[i];
        if (r.flow != flows[i] || r.step != tstep) {
            auto* pipe = static_cast<Pipe*>(network->link(i));
            r.flow = flows[i];
            r.step = tstep;
            model->findMassTransferCoeff(pipe);
            r.linear = model->findLinearReaction(pipe, tstep, r.scale, r.shift);
        }
        LinkWater& w = water[i];
        // Below 0 the closed forms do not hold (reactions stop there), so such water is reacted
        // segment by segment.
        if (!r.linear || w.negative) {
            reacted += reactBySegments(i, static_cast<Pipe*>(network->link(i)));
            continue;
        }
        const double mass = w.factor * w.mass + w.offset * w.volume;
        reacted += (1.0 - r.scale) * mass - r.shift * w.volume;
        w.factor *= r.scale;
        w.offset = w.offset * r.scale + r.shift;
        // A factor near the limits of the number range (or 0) is given to the segments.
        if (!(w.factor > 1e-100 && w.factor < 1e100)) settle(i);
    }
    for (Tank* tank : tanks) reacted += tank->mixing.react(tank, model, tstep);
    network->qualBalance.massReacted += reacted;
}

double LTDSolver::reactBySegments(int i, Pipe* pipe) {
    QualModel* model = network->qualModel;
    LinkWater& w = water[i];
    model->findMassTransferCoeff(pipe);
    if (w.factor != 1.0 || w.offset != 0.0) settle(i);
    w.volume = 0.0;
    w.mass = 0.0;
    w.negative = false;
    w.changes = 0;
    double reacted = 0.0;
    for (Segment* s = firstSegment[i]; s; s = s->next) {
        const double before = s->quality;
        s->quality = model->reactInPipe(pipe, before, tstep);
        reacted += (before - s->quality) * s->volume;
        if (s->quality < 0.0) w.negative = true;
        w.volume += s->volume;
        w.mass += s->volume * s->quality;
    }
    return reacted;
}

void LTDSolver::transport(int i) {
    const double q = flows[i];
    const int k = q >= 0.0 ? toIndex[i] : fromIndex[i];
    double v = std::fabs(q) * tstep;
    LinkWater& w = water[i];
    const double held = w.volume;
    // Worked on in locals, in the same order of operations as on the tables themselves.
    double nodeVolume = inflowVolume[k];
    double nodeMass = inflowMass[k];
    double volume = w.volume;
    double mass = w.mass;
    Segment* first = firstSegment[i];
    Segment* const last = lastSegment[i];
    int removed = 0;
    int changes = 0;
    while (v > 0.0 && first) {
        Segment* s = first;
        // The newest segment delivers whatever the older ones could not: the link passes on
        // exactly the volume that entered it.
        const double d = (s == last || v < s->volume) ? v : s->volume;
        nodeVolume += d;
        nodeMass += d * (w.factor * s->quality + w.offset);
        v -= d;
        ++changes;
        if (v >= 0.0 && d >= s->volume) {
            first = s->next;
            volume -= s->volume;
            mass -= s->volume * s->quality;
            ++removed;
            segPool.freeSegment(s);
        } else {
            volume -= d;
            mass -= d * s->quality;
            s->volume -= d;
        }
    }
    inflowVolume[k] = nodeVolume;
    inflowMass[k] = nodeMass;
    firstSegment[i] = first;
    if (!first) {
        // An empty link holds nothing, whatever the sums' rounding left.
        lastSegment[i] = nullptr;
        w = LinkWater();
        return;
    }
    w.volume = volume;
    w.mass = mass;
    w.segments -= removed;
    w.changes += changes;
    if (w.changes > 16 * w.segments + 1024 || volume < 1e-4 * held) {
        // What stays of water much larger than itself would carry the larger water's rounding.
        recount(i);
    }
}

void LTDSolver::mixAtNode(int i) {
    Node* node = network->node(i);
    QualityMassBalance& balance = network->qualBalance;
    mixed[i] = 1;

    // A negative demand brings in water free of the constituent; a source at the junction adds
    // its strength to that water when it is released.
    const int kind = nodeKind[i];
    const bool junction = kind == Node::JUNCTION;
    if (junction && node->outflow < 0.0) inflowVolume[i] += -node->outflow * tstep;

    const bool reservoir = kind == Node::RESERVOIR;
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
    } else if (kind == Node::TANK) {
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
        const bool atEndNode = toIndex[i] == n;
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

double LTDSolver::updateLinkQualities() {
    double mass = 0.0;
    for (int i = 0; i < linkCount; ++i) {
        Link* link = network->link(i);
        const LinkWater& w = water[i];
        link->quality = firstSegment[i] && w.volume > 0.0
                            ? w.factor * (w.mass / w.volume) + w.offset
                            : (link->fromNode->quality + link->toNode->quality) / 2.0;
        mass += linkVolume[i] * link->quality;
    }
    return mass;
}

double LTDSolver::findStoredMass(double linkMass) const {
    double mass = linkMass;
    for (const Tank* tank : tanks) {
        const double tankMass = tank->mixing.storedMass();
        if (tankMass > 0.0) mass += tankMass;
    }
    // Water that reached a junction on a flow loop after the junction had passed on this
    // step's water waits there for the next step.
    for (double waiting : inflowMass) mass += waiting;
    return mass;
}
