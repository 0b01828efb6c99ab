/*
 * Supplies what junctions, tanks and reservoirs share, with neutral answers that a node class
 * overrides where it has real behaviour. Adjacency is one set of links, and neighbours are worked
 * out from the links' end nodes on each call, so no second list has to be kept in step. The result
 * getters all go through currentResult, which picks the record at resultIndex.
 */
#include "Node.h"

#include "EpsResultStore.h"
#include "Junction.h"
#include "Link.h"
#include "Pattern.h"
#include "QualSource.h"
#include "Region.h"
#include "Reservoir.h"
#include "ServiceArea.h"
#include "Tank.h"

Node::Node(const std::string& name) : Element(name) {}

Node::~Node() { delete qualSource; }

Node* Node::create(int type, const std::string& name, MemPool* pool) {
    switch (type) {
    case JUNCTION: return createInPool<Junction>(pool, name);
    case TANK: return createInPool<Tank>(pool, name);
    case RESERVOIR: return createInPool<Reservoir>(pool, name);
    default: return nullptr;
    }
}

bool Node::refersTo(Element* other) {
    if (other == nullptr || other == this) return false;
    return qualSource && qualSource->pattern && other == qualSource->pattern;
}

void Node::remove() {
    // The pointers are copied first, so the loop does not depend on the fields staying unchanged
    // while the regions let go of the node.
    Region* regions[] = {waterDistributionArea, districtMeteringArea, pressureManagementArea,
                         virtualDistrict};
    for (Region* region : regions) {
        if (region && region->isActive()) region->removeNode(this);
    }
    for (ServiceArea* area : serviceAreas) {
        if (area && area->isActive()) area->removeNode(this);
    }
    Element::remove();
}

// Puts the node in its starting state: the elevation serves as the first head, and a quality
// source starts from the node's own initial quality. Tanks and reservoirs begin with a fixed head,
// junctions with a free one.
void Node::initialize(Network*) {
    head = elevation;
    quality = initialQuality;
    if (qualSource) qualSource->quality = initialQuality;
    actualDemand = 0.0;
    outflow = 0.0;
    fixedGrade = (type() != JUNCTION);
}

void Node::findFullDemand(double, double) {}

// Returns no flow and leaves `slope` as the caller set it.
double Node::findActualDemand(Network*, double, double&) { return 0.0; }

double Node::findEmitterFlow(double, double&) { return 0.0; }

bool Node::isPressureDeficient(Network*) { return false; }

bool Node::hasEmitter() const { return false; }

void Node::validate() {}

bool Node::isReactive() const { return false; }

bool Node::isFull() const { return false; }

bool Node::isEmpty() const { return false; }

bool Node::isClosed(double) { return false; }

double Node::getVolume() const { return 0.0; }

void Node::addLink(Link* link) { adjacentLinkSet.insert(link); }

int Node::removeLink(Link* link) { return static_cast<int>(adjacentLinkSet.erase(link)); }

// A copy, so the caller may add or remove links while walking it; the order is unspecified.
std::vector<Link*> Node::adjacentLinkList() const {
    return std::vector<Link*>(adjacentLinkSet.begin(), adjacentLinkSet.end());
}

std::unordered_set<Node*> Node::neighbourSet() const {
    std::unordered_set<Node*> result;
    for (Link* link : adjacentLinkSet) {
        // A link from the node to itself would make the node its own neighbour. Parallel links to
        // one node give a single entry.
        if (link->fromNode == this && link->toNode == this) continue;
        result.insert(otherEndOf(link));
    }
    return result;
}

std::vector<Node*> Node::neighbours() const {
    std::unordered_set<Node*> set = neighbourSet();
    return std::vector<Node*>(set.begin(), set.end());
}

// `link` is written only on success. With parallel links, which one is returned is unspecified.
bool Node::findLinkTo(Node* other, Link*& link) const {
    for (Link* candidate : adjacentLinkSet) {
        if (candidate->fromNode == other || candidate->toNode == other) {
            link = candidate;
            return true;
        }
    }
    return false;
}

// The link must touch this node; for any other link the result is simply its start node.
Node* Node::otherEndOf(Link* link) const {
    return link->fromNode == this ? link->toNode : link->fromNode;
}

const NodeEpsRecord* Node::currentResult() const {
    // With 25 records the valid indexes are 0 to 24; the initial -1 gives null, which the getters
    // turn into 0.
    if (resultIndex < 0 || static_cast<std::size_t>(resultIndex) >= results.size()) {
        return nullptr;
    }
    return results[static_cast<std::size_t>(resultIndex)];
}

double Node::resultHead() const {
    const NodeEpsRecord* record = currentResult();
    return record ? record->head : 0.0;
}

double Node::resultActualDemand() const {
    const NodeEpsRecord* record = currentResult();
    return record ? record->actualDemand : 0.0;
}

double Node::resultDemandDeficit() const {
    const NodeEpsRecord* record = currentResult();
    return record ? record->demandDeficit : 0.0;
}

double Node::resultOutflow() const {
    const NodeEpsRecord* record = currentResult();
    return record ? record->outflow : 0.0;
}

double Node::resultQuality() const {
    const NodeEpsRecord* record = currentResult();
    return record ? record->quality : 0.0;
}
