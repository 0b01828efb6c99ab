#include "Network.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "Control.h"
#include "Curve.h"
#include "DemandModel.h"
#include "DistrictMeteringArea.h"
#include "HeadLossModel.h"
#include "LeakageModel.h"
#include "Link.h"
#include "Node.h"
#include "Pattern.h"
#include "Pump.h"
#include "QualModel.h"
#include "Region.h"
#include "ServiceArea.h"
#include "Tank.h"
#include "Valve.h"
#include "VirtualDistrict.h"

namespace {

// Appends an element to its kind's list and name table; a name already in the table now points
// at the newer element, which callers that care about duplicates test for beforehand.
template <typename T>
void appendElement(T* element, std::vector<T*>& list, std::unordered_map<std::string, T*>& table) {
    // The size before the push is the position the element is about to take, so the first one gets
    // 0. Code that indexes an array by element index, such as changeUnits() and
    // checkIsolatedNodes(), depends on this match.
    element->index = static_cast<int32_t>(list.size());
    table[element->name] = element;
    list.push_back(element);
}

// The entry is found by what it points at: an element renamed since it was entered is still
// filed under its old name.
template <typename T> void dropFromTable(T* element, std::unordered_map<std::string, T*>& table) {
    auto entry = table.find(element->name);
    if (entry != table.end() && entry->second == element) {
        table.erase(entry);
    } else {
        for (auto it = table.begin(); it != table.end();)
            it = it->second == element ? table.erase(it) : std::next(it);
    }
}

// Takes an element out of its kind's list and name table and renumbers the later elements.
// An element that is no longer in the list (removed before) changes nothing.
template <typename T>
bool eraseElement(T* element, std::vector<T*>& list, std::unordered_map<std::string, T*>& table) {
    auto pos = std::find(list.begin(), list.end(), element);
    if (pos == list.end()) return false;
    dropFromTable(element, table);
    pos = list.erase(pos);
    for (; pos != list.end(); ++pos) --(*pos)->index;
    return true;
}

template <typename T>
T* findIn(const std::unordered_map<std::string, T*>& table, const std::string& name) {
    auto entry = table.find(name);
    return entry == table.end() ? nullptr : entry->second;
}

// Only the destructors are run, because the storage belongs to the pool and is not freed piece by
// piece. The list is emptied at once so that no pointer to a destroyed element is left in it.
template <typename T> void destroyAll(std::vector<T*>& list) {
    for (T* element : list) element->~T();
    list.clear();
}

} // namespace

Network::Network() : pool(std::make_unique<MemPool>()) { options.setDefaults(); }

// clear() comes first because it runs destructors on objects inside the pool, and the pool member
// is released only after this body ends. The models are separate heap objects, so they are deleted
// here.
Network::~Network() {
    clear();
    delete headLossModel;
    delete demandModel;
    delete leakageModel;
    delete qualModel;
}

// ---------------------------------------------------------------------------------------------
// Adding, finding, counting

bool Network::addElement(Element::ElementType kind, int subType, const std::string& name) {
    // A factory can fail in two ways: a null result returns false with no error recorded, while a
    // thrown HXerror is passed to the network as observer and then ends in the same false.
    try {
        switch (kind) {
        case Element::NODE: {
            Node* node = Node::create(subType, name, pool.get());
            if (!node) return false;
            appendElement(node, nodeList, nodeTable);
            // Nodes and links make up the graph, so adding one signals a structure change;
            // patterns, curves, controls and regions do not.
            structureChanged();
            return true;
        }
        case Element::LINK: {
            Link* link = Link::create(subType, name, pool.get());
            if (!link) return false;
            appendElement(link, linkList, linkTable);
            structureChanged();
            return true;
        }
        case Element::PATTERN: {
            Pattern* pattern = Pattern::create(subType, name, pool.get());
            if (!pattern) return false;
            appendElement(pattern, patternList, patternTable);
            return true;
        }
        case Element::CURVE: {
            Curve* curve = Curve::create(subType, name, pool.get());
            if (!curve) return false;
            appendElement(curve, curveList, curveTable);
            return true;
        }
        case Element::CONTROL: {
            Control* control = Control::create(subType, name, pool.get());
            if (!control) return false;
            appendElement(control, controlList, controlTable);
            return true;
        }
        case Element::REGION: {
            Region* region = Region::create(subType, name, *pool);
            if (!region) return false;
            appendElement(region, regionList, regionTable);
            return true;
        }
        }
    } catch (HXerror& error) {
        error.notify(this);
    }
    return false;
}

Node* Network::findNode(const std::string& name) const { return findIn(nodeTable, name); }
Link* Network::findLink(const std::string& name) const { return findIn(linkTable, name); }
Pattern* Network::findPattern(const std::string& name) const { return findIn(patternTable, name); }
Curve* Network::findCurve(const std::string& name) const { return findIn(curveTable, name); }
Control* Network::findControl(const std::string& name) const { return findIn(controlTable, name); }
Region* Network::findRegion(const std::string& name) const { return findIn(regionTable, name); }

int Network::count(int kind) const {
    switch (kind) {
    case Element::NODE: return static_cast<int>(nodeList.size());
    case Element::LINK: return static_cast<int>(linkList.size());
    case Element::PATTERN: return static_cast<int>(patternList.size());
    case Element::CURVE: return static_cast<int>(curveList.size());
    case Element::CONTROL: return static_cast<int>(controlList.size());
    case Element::REGION: return static_cast<int>(regionList.size());
    default: return 0;
    }
}

// The lookup goes through the name table, so with duplicate names it gives the index of the newest
// element. The number holds only until an earlier element of that kind is removed.
int Network::indexOf(int kind, const std::string& name) const {
    const Element* element = nullptr;
    switch (kind) {
    case Element::NODE: element = findNode(name); break;
    case Element::LINK: element = findLink(name); break;
    case Element::PATTERN: element = findPattern(name); break;
    case Element::CURVE: element = findCurve(name); break;
    case Element::CONTROL: element = findControl(name); break;
    case Element::REGION: element = findRegion(name); break;
    default: break;
    }
    return element ? element->index : -1;
}

// ---------------------------------------------------------------------------------------------
// Removing

bool Network::removeNode(Node* node) {
    // The search compares pointers only, so nothing is read through the node before it is known to
    // be listed. A node already removed counts as success, which makes a repeated call harmless.
    if (std::find(nodeList.begin(), nodeList.end(), node) == nodeList.end()) return true;
    // The position is noted before any removal step, since the trace-node option has to be shifted
    // by the place the node held.
    const int removedIndex = node->index;
    node->remove();
    detachFromRegions(node);

    // Each link removal shrinks the node's adjacent-link set, so collect the links first.
    const std::vector<Link*> attached = node->adjacentLinkList();
    // Each link goes through the full removal, so the node at its other end forgets it and the
    // controls that concern it are told as well. The node itself is still listed while this
    // happens.
    for (Link* link : attached) removeLink(link);

    disableControlsOf(node);
    eraseElement(node, nodeList, nodeTable);
    // The object is kept rather than destroyed, so pointers to it stay valid until clear(), which
    // also releases what it holds.
    removedElements.push_back(node);
    shiftIndexOption(Options::TRACE_NODE, Options::TRACE_NODE_NAME, removedIndex);
    structureChanged();
    return true;
}

// A node leaves every region that still lists it (a district's ancestors hold it too, yet the
// node names only the last district), stops being a source or a centre, and leaves every other
// node's supply fractions, so that a saved file names no node that is gone.
void Network::detachFromRegions(Node* node) {
    for (Region* region : regionList) {
        region->removeNode(node);
        if (region->type() == Region::SERVICE) {
            auto* area = static_cast<ServiceArea*>(region);
            // Setting the source or centre to null leaves the region itself in place; only its
            // reference to the node goes.
            if (area->source() == node) area->setSource(nullptr);
        } else if (region->type() == Region::VIRTUAL) {
            auto* district = static_cast<VirtualDistrict*>(region);
            if (district->center() == node) district->setCenter(nullptr);
        }
    }
    // The fractions are keyed by node, so all the other nodes have to be visited; erasing a key
    // that is absent does nothing.
    for (Node* other : nodeList) other->supplyFractions.erase(node);
}

bool Network::removeLink(Link* link) {
    // As with nodes, a link that is not listed counts as already removed. This also covers a
    // caller that works through a list of links collected earlier.
    if (std::find(linkList.begin(), linkList.end(), link) == linkList.end()) return true;
    link->remove();
    // After a forced load of a faulty file a link may lack an end node.
    if (link->fromNode) link->fromNode->removeLink(link);
    if (link->toNode) link->toNode->removeLink(link);
    disableControlsOf(link);
    eraseElement(link, linkList, linkTable);
    removedElements.push_back(link);
    structureChanged();
    return true;
}

// A curve in use is refused with false, unlike a node, which takes its links along. All the
// refusal tests come before the first change, so a refused call leaves the network as it was.
bool Network::removeCurve(Curve* curve) {
    if (std::find(curveList.begin(), curveList.end(), curve) == curveList.end()) return true;
    for (Node* node : nodeList)
        if (node->refersTo(curve)) return false;
    for (Link* link : linkList)
        if (link->refersTo(curve)) return false;
    const int removedIndex = curve->index;
    curve->remove();
    eraseElement(curve, curveList, curveTable);
    removedElements.push_back(curve);
    // Valves that name a curve by its index follow the renumbering.
    for (Link* link : linkList)
        if (link->type() == Link::VALVE) static_cast<Valve*>(link)->onCurveRemoved(removedIndex);
    return true;
}

// Use by a node or link blocks the removal, but use by an option does not: the default demand
// pattern and the energy price pattern are reset to none if they pointed here.
bool Network::removePattern(Pattern* pattern) {
    if (std::find(patternList.begin(), patternList.end(), pattern) == patternList.end())
        return true;
    for (Node* node : nodeList)
        if (node->refersTo(pattern)) return false;
    for (Link* link : linkList)
        if (link->refersTo(pattern)) return false;
    const int removedIndex = pattern->index;
    pattern->remove();
    eraseElement(pattern, patternList, patternTable);
    removedElements.push_back(pattern);
    shiftIndexOption(Options::DEMAND_PATTERN, Options::DEMAND_PATTERN_NAME, removedIndex);
    // MAX_STRING_OPTIONS is one past the real names and tells shiftIndexOption() that this option
    // has no name text to clear.
    shiftIndexOption(Options::ENERGY_PRICE_PATTERN, Options::MAX_STRING_OPTIONS, removedIndex);
    return true;
}

bool Network::removeControl(Control* control) {
    if (std::find(controlList.begin(), controlList.end(), control) == controlList.end())
        return true;
    control->remove();
    eraseElement(control, controlList, controlTable);
    removedElements.push_back(control);
    return true;
}

// A removed district takes every district below it along, deepest first, so that no district
// is left pointing at a removed parent. The districts below are found along the child lists and
// the region list is compacted once, so removing a district costs time in proportion to the
// network's regions and nodes and the districts removed, however deep the tree.
bool Network::removeRegion(Region* region, std::vector<Region*>& removed) {
    removed.clear();
    const bool listed = region && region->index >= 0 &&
                        static_cast<std::size_t>(region->index) < regionList.size() &&
                        regionList[static_cast<std::size_t>(region->index)] == region;
    if (!listed) return true;
    removed.push_back(region);
    if (region->type() == Region::DISTRICT_METERING) {
        auto* district = static_cast<DistrictMeteringArea*>(region);
        if (district->parent()) district->parent()->removeChild(district);
        struct Below {
            int depth;
            int32_t index;
            DistrictMeteringArea* district;
        };
        std::vector<Below> below;
        for (DistrictMeteringArea* c : district->children()) below.push_back({1, c->index, c});
        for (std::size_t k = 0; k < below.size(); ++k) {
            const Below b = below[k];
            for (DistrictMeteringArea* c : b.district->children())
                below.push_back({b.depth + 1, c->index, c});
        }
        std::sort(below.begin(), below.end(), [](const Below& a, const Below& b) {
            return a.depth != b.depth ? a.depth > b.depth : a.index < b.index;
        });
        for (const Below& b : below) removed.push_back(b.district);
    }

    // One pass over the region list, whatever the number removed.
    for (Region* r : removed) {
        r->remove();
        dropFromTable(r, regionTable);
        // The members let go at once; other nodes that name the region (a member taken out,
        // a file's node-to-region line) when the removed regions are destroyed.
        for (Node* node : r->nodes) forgetRegion(node);
    }
    regionList.erase(std::remove_if(regionList.begin(), regionList.end(),
                                    [](Region* r) { return r->isRemoved(); }),
                     regionList.end());
    for (std::size_t i = 0; i < regionList.size(); ++i)
        regionList[i]->index = static_cast<int32_t>(i);
    // One pass over the nodes serves many removals, so removing the districts of a large
    // network one by one does not walk its nodes for each. The regions of this removal wait for
    // a later pass: the caller still reads them.
    if (removedRegions.size() + removed.size() >= std::max<std::size_t>(64, nodeList.size() / 64))
        destroyRemovedRegions();
    removedRegions.insert(removedRegions.end(), removed.begin(), removed.end());
    return true;
}

// Every pointer of the node to a removed region is cleared; the regions it names are alive.
void Network::forgetRegion(Node* node) {
    for (Region** slot : {&node->waterDistributionArea, &node->districtMeteringArea,
                          &node->pressureManagementArea, &node->virtualDistrict})
        if (*slot && (*slot)->isRemoved()) *slot = nullptr;
    auto& areas = node->serviceAreas;
    areas.erase(
        std::remove_if(areas.begin(), areas.end(), [](ServiceArea* a) { return a->isRemoved(); }),
        areas.end());
}

void Network::destroyRemovedRegions() {
    if (removedRegions.empty()) return;
    for (Node* node : nodeList) forgetRegion(node);
    for (Region* gone : removedRegions) Region::destroy(gone, *pool);
    removedRegions.clear();
}

// An index option that points into a list follows the removal of an element of that list; it
// becomes none (-1), and its name text is cleared, when it pointed at the removed element.
void Network::shiftIndexOption(Options::IndexOption option, Options::StringOption name,
                               int removed) {
    // With element 3 removed, an option of 5 becomes 4, one of 3 becomes -1 and one of 2 stays. An
    // option that is already none stays at -1, being below every valid index.
    const int current = options.indexOption(option);
    if (current == removed) {
        options.setIndexOption(option, -1);
        if (name != Options::MAX_STRING_OPTIONS) options.stringOptions[name].clear();
    } else if (current > removed) {
        options.setIndexOption(option, current - 1);
    }
}

void Network::disableControlsOf(Element* removed) {
    // The network does not look for the controls concerned: it tells all of them, and each decides
    // from its own references whether the element matters to it.
    for (Control* control : controlList) control->onElementRemoved(removed);
}

// ---------------------------------------------------------------------------------------------
// Whole-network operations

void Network::clear() {
    destroyAll(nodeList);
    destroyAll(linkList);
    destroyAll(patternList);
    destroyAll(curveList);
    destroyAll(controlList);
    destroyAll(regionList);
    destroyRemovedRegions();
    // Removed elements were taken out of their lists but still hold resources of their own.
    for (Element* element : removedElements) element->~Element();
    removedElements.clear();
    nodeTable.clear();
    linkTable.clear();
    curveTable.clear();
    patternTable.clear();
    controlTable.clear();
    regionTable.clear();
    title.clear();
    if (pool) pool->reset();
    options.setDefaults();
    structureChanged();
}

// The unit factors must be set before the elements read them. Conversion divides stored values in
// place (a junction's elevation, for one), so a second call on the same data would divide them
// again. Curves are not touched here and stay in user units, which is why changeUnits() has to
// rescale them.
void Network::convertUnits() {
    units.setUnits(options);
    for (Node* node : nodeList) node->convertUnits(this);
    for (Link* link : linkList) link->convertUnits(this);
    for (Control* control : controlList) control->convertUnits(this);
}

namespace {

// How much a curve's abscissas and ordinates grow on a change of units, and the use that says
// so ("a head curve"); none for a curve that only its type speaks for.
struct CurveScale {
    double x = 1.0;
    double y = 1.0;
    const char* use = nullptr;
};

} // namespace

Network::UnitChoice Network::unitChoice() const {
    return {option(Options::UNIT_SYSTEM), option(Options::FLOW_UNITS),
            option(Options::PRESSURE_UNITS)};
}

bool Network::changeUnits(const UnitChoice& before, std::string* refusal) {
    const Units unitsBefore = units;
    const double flowBefore = ucf(Units::FLOW);
    const double lengthBefore = ucf(Units::LENGTH);
    units.setUnits(options);
    const double flowScale = ucf(Units::FLOW) / flowBefore;
    const double lengthScale = ucf(Units::LENGTH) / lengthBefore;
    const CurveScale headAgainstFlow{flowScale, lengthScale, "a head curve"};
    const CurveScale lossAgainstFlow{flowScale, lengthScale, "a head-loss curve"};
    const CurveScale efficiencyAgainstFlow{flowScale, 1.0, "an efficiency curve"};
    // A tank reads volumes as cubes of its length unit.
    const CurveScale volumeAgainstLevel{lengthScale, lengthScale * lengthScale * lengthScale,
                                        "a volume curve"};

    // What a curve holds follows from its uses, which must agree on its scale: one set of
    // points cannot be rescaled in two ways. Nothing is rescaled before every use is known.
    std::vector<CurveScale> scales(curveList.size());
    const Curve* twice = nullptr;
    const char* otherUse = nullptr;
    auto use = [&](const Curve* curve, const CurveScale& scale) {
        if (!curve || curve->index < 0 || curve->index >= static_cast<int>(scales.size())) return;
        CurveScale& known = scales[curve->index];
        if (!known.use) {
            known = scale;
        } else if ((known.x != scale.x || known.y != scale.y) && !twice) {
            twice = curve;
            otherUse = scale.use;
        }
    };
    for (Link* link : linkList) {
        if (link->type() == Link::PUMP) {
            const auto* pump = static_cast<const Pump*>(link);
            use(pump->pumpCurve.curve, headAgainstFlow);
            use(pump->efficCurve, efficiencyAgainstFlow);
        } else if (link->type() == Link::VALVE) {
            const auto* valve = static_cast<const Valve*>(link);
            const int index = static_cast<int>(valve->initialSetting);
            if (valve->valveType == Valve::GPV && index >= 0 && index < count(Element::CURVE))
                use(curveList[index], lossAgainstFlow);
        }
    }
    for (const Node* node : nodeList) {
        if (node->type() == Node::TANK)
            use(static_cast<const Tank*>(node)->volumeCurve, volumeAgainstLevel);
    }
    if (twice) {
        if (refusal)
            *refusal = "curve " + twice->name + " is both " + scales[twice->index].use + " and " +
                       otherUse + ": give each use its own curve before changing units";
        units = unitsBefore;
        options.setIndexOption(Options::UNIT_SYSTEM, before.unitSystem);
        options.setIndexOption(Options::FLOW_UNITS, before.flowUnits);
        options.setIndexOption(Options::PRESSURE_UNITS, before.pressureUnits);
        return false;
    }
    // An unused curve is taken for what its type says.
    for (const Curve* curve : curveList) {
        CurveScale& scale = scales[curve->index];
        if (scale.use) continue;
        switch (curve->type) {
        case Curve::PUMP:
        case Curve::HEADLOSS: scale = headAgainstFlow; break;
        case Curve::EFFICIENCY: scale = efficiencyAgainstFlow; break;
        case Curve::VOLUME: scale = volumeAgainstLevel; break;
        default: break;
        }
    }
    for (Node* node : nodeList) {
        if (node->type() == Node::TANK) static_cast<Tank*>(node)->lengthFactor = ucf(Units::LENGTH);
    }

    for (Curve* curve : curveList) {
        const CurveScale& scale = scales[curve->index];
        for (double& value : curve->x) value *= scale.x;
        for (double& value : curve->y) value *= scale.y;
    }
    return true;
}

void Network::generateRegionNodes() {
    for (Region* region : regionList) region->generateNodes(*this);
}

// The period is not checked against the stored results; a link whose index has no record answers 0
// from its result getters.
void Network::setResultIndex(int period) {
    for (Node* node : nodeList) node->resultIndex = period;
    for (Link* link : linkList) link->resultIndex = period;
}

bool Network::additiveDistribute(double total, const std::unordered_set<Node*>& skipped) {
    // Totals within 1e-8 of zero change nothing, while a negative total beyond that is spread like
    // a positive one.
    if (std::fabs(total) <= 1e-8) return true;
    addDemandByPipeLength(total, skipped);
    return true;
}

bool Network::overrideDistribute(double total, const std::unordered_set<Node*>& skipped) {
    // The test comes before the replacement, so a total of zero leaves the existing demands as
    // they are instead of clearing them.
    if (std::fabs(total) <= 1e-8) return true;
    replaceDemandByPipeLength(total, skipped);
    return true;
}

void Network::writeTitle(std::ostream& out) const {
    if (title.empty()) return;
    out << std::endl;
    for (const std::string& line : title) out << "  " << line << "\n";
}

// ---------------------------------------------------------------------------------------------
// Checks before a run

bool Network::validate() {
    if (nodeList.size() < 2) throw NetworkError(NetworkError::TOO_FEW_NODES, "");
    const bool hasFixedGrade = std::any_of(nodeList.begin(), nodeList.end(), [](const Node* n) {
        return n->type() != Node::JUNCTION;
    });
    if (!hasFixedGrade) throw NetworkError(NetworkError::NO_FIXED_GRADE_NODES, "");
    const bool ok =
        validateNodes() && validateLinks() && checkValveConnections() && checkIsolatedNodes();
    if (!ok) throw InputError(InputError::ERRORS_IN_INPUT_DATA, "");
    return true;
}

namespace {

void reportFault(Network& network, HXerror& error) {
    error.notify(&network);
    network.msgLog << error.fullText;
}

} // namespace

bool Network::validateNodes() {
    bool ok = true;
    for (Node* node : nodeList) {
        // The try block sits inside the loop so that one faulty node does not hide the faults of
        // those after it.
        try {
            node->validate();
        } catch (HXerror& error) {
            reportFault(*this, error);
            ok = false;
        }
    }
    return ok;
}

bool Network::validateLinks() {
    bool ok = true;
    for (Link* link : linkList) {
        // A link that lost an end node (a forced load of a faulty file) cannot be simulated.
        if (!link->fromNode || !link->toNode) {
            // The error is built and reported directly rather than thrown, and the link is then
            // skipped, so its validate() does not run with an end node missing.
            InputError error(InputError::UNDEFINED_OBJECT, link->name);
            reportFault(*this, error);
            ok = false;
            continue;
        }
        try {
            link->validate(this);
        } catch (HXerror& error) {
            reportFault(*this, error);
            ok = false;
        }
    }
    return ok;
}

bool Network::checkValveConnections() {
    bool ok = true;
    for (Link* link : linkList) {
        if (link->type() != Link::VALVE) continue;
        auto* valve = static_cast<Valve*>(link);
        // Fixed grade here means a tank or reservoir: a junction that a valve held during the
        // last run still carries the solver's fixed-grade flag, which must not count.
        auto fixedGradeNode = [](const Node* n) { return n && n->type() != Node::JUNCTION; };
        // A PRV holds the pressure at its downstream end and a PSV at its upstream end. A tank or
        // reservoir there sets its own head, which leaves the valve nothing to control, so only
        // that end is tested for each type.
        const bool illegal = (valve->valveType == Valve::PRV && fixedGradeNode(valve->toNode)) ||
                             (valve->valveType == Valve::PSV && fixedGradeNode(valve->fromNode));
        if (illegal) {
            NetworkError error(NetworkError::ILLEGAL_VALVE_CONNECTION, valve->name);
            reportFault(*this, error);
            ok = false;
        }
    }
    return ok;
}

bool Network::checkIsolatedNodes() {
    // Link ends are tallied by node index, which works because an index is a position in nodeList.
    // A node is isolated when its tally is still 0.
    std::vector<int> linkEnds(nodeList.size(), 0);
    for (Link* link : linkList) {
        if (link->fromNode && link->fromNode->index >= 0) ++linkEnds[link->fromNode->index];
        if (link->toNode && link->toNode->index >= 0) ++linkEnds[link->toNode->index];
    }
    int isolated = 0;
    for (Node* node : nodeList) {
        if (linkEnds[node->index] != 0) continue;
        ++isolated;
        // Only the first ten isolated nodes get a message of their own, to keep the log short.
        // With 13 of them, ten are named and the closing line speaks of another 3.
        if (isolated <= 10) {
            NetworkError error(NetworkError::UNCONNECTED_NODE, node->name);
            reportFault(*this, error);
        }
    }
    if (isolated > 10) {
        msgLog << "\n\n NETWORK ERROR 233: no links connected to another " << isolated - 10
               << " nodes ";
    }
    return isolated == 0;
}

// ---------------------------------------------------------------------------------------------
// Model factories

bool Network::createHeadLossModel() {
    delete headLossModel;
    // The name and viscosity are read from the options at this moment, so a later change of either
    // takes effect only when the model is created again.
    headLossModel = HeadLossModel::create(options.stringOption(Options::HEADLOSS_MODEL),
                                          options.valueOption(Options::KIN_VISCOSITY));
    if (!headLossModel) throw SystemError(SystemError::HEADLOSS_MODEL_NOT_CREATED);
    return true;
}

bool Network::createDemandModel() {
    delete demandModel;
    demandModel = DemandModel::create(options.stringOption(Options::DEMAND_MODEL),
                                      options.valueOption(Options::PRESSURE_EXPONENT));
    // A name the factory does not know must stop the run here: with a null model, junctions would
    // quietly fall back to fixed demands.
    if (!demandModel) throw SystemError(SystemError::DEMAND_MODEL_NOT_CREATED);
    return true;
}

bool Network::createLeakageModel() {
    delete leakageModel;
    // The pointer is cleared because the NONE path returns without building a model; otherwise it
    // would still hold the address just deleted. Null therefore means that no leakage is modelled.
    leakageModel = nullptr;
    const std::string name = options.stringOption(Options::LEAKAGE_MODEL);
    if (name == "NONE") return true;
    // The model is given the unit factors in force now, so the units must be set before this call.
    leakageModel = LeakageModel::create(name, ucf(Units::LENGTH), ucf(Units::FLOW));
    if (!leakageModel) throw SystemError(SystemError::LEAKAGE_MODEL_NOT_CREATED);
    return true;
}

bool Network::createQualModel() {
    delete qualModel;
    // Cleared for the same reason as the leakage model: with NONE the pointer has to read as no
    // quality model.
    qualModel = nullptr;
    const std::string name = options.stringOption(Options::QUAL_MODEL);
    if (name == "NONE") return true;
    qualModel = QualModel::create(name);
    if (!qualModel) throw SystemError(SystemError::QUALITY_MODEL_NOT_CREATED);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Graph view and error observer

int Network::linkIndex(Link* link) const { return link->index; }
int Network::nodeIndex(Node* node) const { return node ? node->index : -1; }

std::unordered_set<Link*> Network::adjacentLinks(Node* node) const { return node->adjacentLinks(); }

// Hash order of pointers can differ between runs; sorting by link index gives callers a repeatable
// order.
std::vector<Link*> Network::adjacentLinkList(Node* node) const {
    return inLinkIndexOrder(node->adjacentLinks());
}

// An empty network passes, since there is no node without a link.
bool Network::allNodesLinked() const {
    return std::none_of(nodeList.begin(), nodeList.end(),
                        [](Node* node) { return node->adjacentLinks().empty(); });
}

void Network::onError(HXerror& error) {
    // Category 0 marks input errors, which are kept apart from the rest. A clone is stored because
    // the reported error may be a local or a caught object that ends with its handler, as in
    // validateLinks().
    if (error.category == 0)
        inputErrors.push_back(error.clone());
    else
        otherErrors.push_back(error.clone());
}
