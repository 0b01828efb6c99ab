#include "EpsResultStore.h"

#include <algorithm>

#include "Link.h"
#include "Network.h"
#include "Node.h"
#include "Pump.h"
#include "PumpEnergyUsage.h"
#include "QualSource.h"

namespace {

// kWh per internal flow unit (cfs * h) turned into kWh per cubic metre or per million gallons.
constexpr double SI_ENERGY_FACTOR = 0.0098095765009633;
constexpr double US_ENERGY_FACTOR = 37.13350162236269;

// What the CONCEN factor always is: internal concentration to mg/L.
constexpr double LINK_QUALITY_FACTOR = 0.0353145;

// Beyond this many periods the lists grow as they are filled: a long run at a short reporting
// step should not claim its memory before it has produced anything.
constexpr int64_t MAX_RESERVED_PERIODS = 1 << 16;

} // namespace

void EpsResultStore::attach(Network *net) {
    network = net;
    reset();
}

void EpsResultStore::discardForEdit() {
    // A store that held nothing has no results to be mistaken for others'.
    const bool held = editedSinceRun || !nodeResults.empty() || !pumpEnergy.empty();
    reset();
    editedSinceRun = held;
}

void EpsResultStore::indexElements() {
    // The list describes the network as it is now, however often it is asked for.
    pumpIndexes.clear();
    if (!network)
        return;
    for (Link *link : network->links()) {
        if (link->type() == Link::PUMP)
            pumpIndexes.push_back(link->index);
    }
    reservePeriods();
}

void EpsResultStore::reservePeriods() {
    // A period falls at every multiple of the reporting step (the hydraulic step without one)
    // from 0 to the duration. Room for them all is made once, so that recording a period copies
    // the results and moves nothing; a run that ends early has asked for a little too much.
    const int64_t step = network->option(Options::REPORT_STEP) > 0
                             ? network->option(Options::REPORT_STEP)
                             : network->option(Options::HYD_STEP);
    const int64_t duration = std::max(network->option(Options::TOTAL_DURATION), 0);
    if (step <= 0)
        return;
    const std::size_t periods =
        static_cast<std::size_t>(std::min<int64_t>(duration / step + 1, MAX_RESERVED_PERIODS));
    nodeResults.reserve(periods);
    linkResults.reserve(periods);
    for (Node *node : network->nodes())
        node->results.reserve(periods);
    for (Link *link : network->links())
        link->results.reserve(periods);
}

void EpsResultStore::recordPeriod() {
    if (!network)
        return;
    recordNodes();
    recordLinks();
}

void EpsResultStore::recordNodes() {
    double lengthUcf = network->ucf(Units::LENGTH);
    double pressureUcf = network->ucf(Units::PRESSURE);
    double flowUcf = network->ucf(Units::FLOW);
    double qualUcf = network->ucf(Units::CONCEN);

    // The block is sized before it is filled so the records never move: nodes keep pointers to
    // them until the next reset.
    std::vector<NodeEpsRecord> block;
    block.reserve(static_cast<std::size_t>(network->count(Element::NODE)));
    for (Node *node : network->nodes()) {
        NodeEpsRecord record;
        record.index = node->index;
        record.head = node->head * lengthUcf;
        record.pressure = (node->head - node->elevation) * pressureUcf;
        record.actualDemand = node->actualDemand * flowUcf;
        record.demandDeficit = (node->fullDemand - node->actualDemand) * flowUcf;
        // A tank's or reservoir's outflow is its net inflow; shown as what it supplies instead.
        double outflow = (node->type() == Node::JUNCTION) ? node->outflow : -node->outflow;
        record.outflow = outflow * flowUcf;
        double quality = node->qualSource ? node->qualSource->quality : node->quality;
        record.quality = quality * qualUcf;
        block.push_back(record);
    }
    nodeResults.push_back(std::move(block));

    std::vector<NodeEpsRecord> &stored = nodeResults.back();
    const std::vector<Node *> &nodes = network->nodes();
    for (std::size_t i = 0; i < stored.size(); ++i) {
        nodes[i]->results.push_back(&stored[i]);
    }
}

void EpsResultStore::recordLinks() {
    double lengthUcf = network->ucf(Units::LENGTH);
    double flowUcf = network->ucf(Units::FLOW);

    std::vector<LinkEpsRecord> block;
    block.reserve(static_cast<std::size_t>(network->count(Element::LINK)));
    for (Link *link : network->links()) {
        LinkEpsRecord record;
        record.index = link->index;
        record.flow = link->flow * flowUcf;
        record.leakage = link->leakage * flowUcf;
        // The length factor also turns ft/s into m/s.
        record.velocity = link->getVelocity() * lengthUcf;
        // A pipe's loss per 1000 length units is the same number in either unit system.
        record.headLoss = link->getUnitHeadLoss();
        if (link->type() != Link::PIPE)
            record.headLoss *= lengthUcf;
        record.status = link->status;
        record.setting = link->getSetting(network);
        record.quality = link->quality * LINK_QUALITY_FACTOR;
        block.push_back(record);
    }
    linkResults.push_back(std::move(block));

    std::vector<LinkEpsRecord> &stored = linkResults.back();
    const std::vector<Link *> &links = network->links();
    for (std::size_t i = 0; i < stored.size(); ++i) {
        links[i]->results.push_back(&stored[i]);
    }
}

PumpEnergyEpsRecord EpsResultStore::pumpEnergyRecord(int64_t index, const PumpEnergyUsage &usage,
                                                     double runHours, int unitSystem) {
    double hours = (runHours == 0.0) ? 24.0 : runHours;
    double energyFactor = (unitSystem == Options::SI) ? SI_ENERGY_FACTOR : US_ENERGY_FACTOR;
    PumpEnergyEpsRecord record;
    record.index = index;
    record.onlinePercent = usage.hoursOnline / hours * 100.0;
    record.efficiency = usage.efficiency;
    record.kwhPerFlow = usage.kwPerFlow * energyFactor;
    record.averageKw = usage.kw;
    record.peakKw = usage.peakKw;
    record.costPerDay = usage.costRate * 24.0 / hours;
    return record;
}

void EpsResultStore::finish(double runHours) {
    if (!network)
        return;
    // A run has one energy summary per pump, however often the end of the run is reported.
    pumpEnergy.clear();
    int unitSystem = network->option(Options::UNIT_SYSTEM);
    const std::vector<Link *> &links = network->links();
    for (int64_t index : pumpIndexes) {
        // The links may have been edited since the run began; a position that no longer holds
        // a pump has nothing to report.
        if (index < 0 || index >= static_cast<int64_t>(links.size()))
            continue;
        Link *link = links[static_cast<std::size_t>(index)];
        if (link->type() != Link::PUMP)
            continue;
        const Pump *pump = static_cast<const Pump *>(link);
        pumpEnergy.push_back(pumpEnergyRecord(index, pump->energyUsage, runHours, unitSystem));
    }
}

void EpsResultStore::reset() {
    if (network) {
        for (Node *node : network->nodes()) {
            node->results.clear();
            node->resultIndex = -1;
        }
        for (Link *link : network->links()) {
            link->results.clear();
            link->resultIndex = -1;
        }
    }
    nodeResults.clear();
    linkResults.clear();
    pumpEnergy.clear();
    pumpIndexes.clear();
    editedSinceRun = false;
    ++resets;
}
