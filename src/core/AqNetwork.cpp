/*
 * Keeps one wrapper per engine element and holds both sides in step while Python adds, deletes,
 * looks up and lists elements. Each wrapper sits in two places: a list of shared pointers that
 * owns it, and a map from the engine pointer to the raw wrapper, which the lookups and the wiring
 * use. Adding runs from the engine to a wrap method; deleting drops the engine element, then the
 * map entry, then the list entry, which detaches the wrapper. Methods that need a live engine go
 * through network(), which throws once the engine pointer is null. Wrapping depends on order,
 * because a wrapper is wired to others through the maps filled before it.
 */
#include "AqNetwork.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>
#include <unordered_set>

#include "AqControl.h"
#include "AqCurve.h"
#include "AqDemand.h"
#include "AqDistrictMeteringArea.h"
#include "AqEmitter.h"
#include "AqFixedPattern.h"
#include "AqJunction.h"
#include "AqLink.h"
#include "AqNode.h"
#include "AqPipe.h"
#include "AqPressureManagementArea.h"
#include "AqPump.h"
#include "AqPumpCurve.h"
#include "AqQualSource.h"
#include "AqRegion.h"
#include "AqReservoir.h"
#include "AqServiceArea.h"
#include "AqTank.h"
#include "AqValve.h"
#include "AqVariablePattern.h"
#include "AqVirtualDistrict.h"
#include "AqWaterDistributionArea.h"
#include "ChainFinder.h"
#include "Constants.h"
#include "Control.h"
#include "Curve.h"
#include "Demand.h"
#include "DistrictMeteringArea.h"
#include "Emitter.h"
#include "EpsResultStore.h"
#include "FixedPattern.h"
#include "InputFields.h"
#include "Junction.h"
#include "Link.h"
#include "Network.h"
#include "Node.h"
#include "Pattern.h"
#include "Pipe.h"
#include "PressureManagementArea.h"
#include "Pump.h"
#include "QualSource.h"
#include "Region.h"
#include "Reservoir.h"
#include "ServiceArea.h"
#include "Tank.h"
#include "TextUtilities.h"
#include "TreeFinder.h"
#include "TreeSet.h"
#include "Valve.h"
#include "VariablePattern.h"
#include "VirtualDistrict.h"
#include "WaterDistributionArea.h"

namespace AqNetwork {

namespace {

// count and indexOf hand Python's kind codes to the engine unchanged, so a differing code would
// ask the engine about the wrong kind.
static_assert(AqElement::REGION == static_cast<int>(Element::REGION), "element kind codes differ");

// Codes per kind of the subtypes Python names through the element classes' enumerations.
constexpr int ELEMENT_TYPES = 6;
// These counts are exclusive upper bounds for checkedCode: with 3 node types the codes 0 to 2 pass
// and 3 throws. A new subtype is refused until its count is raised here. Region types take their
// bound from AqRegion instead.
constexpr int NODE_TYPES = 3;
constexpr int LINK_TYPES = 3;
constexpr int PATTERN_TYPES = 2;
constexpr int CURVE_TYPES = 5;
constexpr int CONTROL_TYPES = 4;

// An enumeration value that Python built from an integer outside the enumerators.
int checkedCode(int code, int count, const char* what) {
    if (code < 0 || code >= count)
        throw std::invalid_argument(std::string("unknown ") + what + " code " +
                                    std::to_string(code));
    // The code comes back unchanged, so a check can stand directly inside a switch or an argument
    // list.
    return code;
}

// Every failed wrapperOf lookup ends here with the same text, be it an unknown name, an index out
// of range or an engine element without a wrapper.
[[noreturn]] void noSuchElement() { throw std::out_of_range("invalid map<K, T> key"); }

// Turns an engine pointer into its wrapper. A null key is refused like a missing one, so callers
// can pass the result of an engine lookup straight in without testing it.
template <typename Map>
typename Map::mapped_type wrapperOf(const Map& map, typename Map::key_type key) {
    auto found = map.find(key);
    if (!key || found == map.end()) noSuchElement();
    return found->second;
}

// The engine element at `index` of a kind's list, or null when the index is outside it.
template <typename T> T* engineAt(const std::vector<T*>& list, int index) {
    // The sign is tested before the cast below, which would turn -1 into a huge index. With 3
    // elements, 0 to 2 are accepted; anything else gives null, which wrapperOf turns into an
    // exception.
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(index)];
}

// The returned pointers own nothing, so the callers hand self() to the vector along with them.
template <typename W> std::vector<W*> rawPointers(const std::vector<std::shared_ptr<W>>& list) {
    std::vector<W*> out;
    out.reserve(list.size());
    for (const auto& w : list) out.push_back(w.get());
    return out;
}

// Collects the index() of each matching wrapper, not its position in the list, in list order. No
// match gives an empty vector.
template <typename W, typename Matches>
AqIntVector indexesOf(const std::vector<std::shared_ptr<W>>& list, Matches matches,
                      std::shared_ptr<const void> owner) {
    std::vector<int32_t> out;
    for (const auto& w : list)
        if (matches(*w)) out.push_back(w->index());
    return AqIntVector(std::move(out), std::move(owner));
}

// Counts the wrappers rather than asking the engine, so the answer rests on the lists being in
// step with it.
template <typename W, typename Matches>
int countOf(const std::vector<std::shared_ptr<W>>& list, Matches matches) {
    return static_cast<int>(std::count_if(
        list.begin(), list.end(), [&](const std::shared_ptr<W>& w) { return matches(*w); }));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction, detaching, clearing

AqNetwork::AqNetwork(::Network* network)
    : engine(network), optionsView(std::make_unique<AqOptions>(network)),
      unitsView(std::make_unique<AqUnits>(network ? &network->units : nullptr)) {
    // A null network leaves the lists and maps empty, since wrapAll reads through the pointer;
    // network() then throws on every call.
    if (engine) wrapAll();
}

AqNetwork::~AqNetwork() {
    // Wrappers go before the options and units they use; one that something still holds
    // survives detached and no longer points here.
    retireAll();
}

::Network* AqNetwork::network() const {
    // Null after detach(), or when the object was built on a null network. Methods that read just
    // the wrapper lists still call network() and drop its result, for the sake of this throw.
    if (!engine)
        throw StaleObjectError("this network is no longer valid: its project was cleared or "
                               "loaded again; call project.network() for the current one");
    return engine;
}

// Ends the link to the engine but, unlike retireAll, keeps the lists, the maps and each wrapper's
// owner. Wrappers that Python holds therefore stay alive and can report that they are stale.
void AqNetwork::detach() {
    engine = nullptr;
    if (optionsView) optionsView->detach();
    if (unitsView) unitsView->detach();
    // Each wrapper also checks its owner, but detaching them lets go of every engine pointer.
    for (auto& w : nodeList) w->detach();
    for (auto& w : linkList) w->detach();
    for (auto& w : patternList) w->detach();
    for (auto& w : curveList) w->detach();
    for (auto& w : controlList) w->detach();
    for (auto& w : regionList) w->detach();
}

// Builds the wrappers for everything the engine already holds. It expects a non-null engine and
// empty lists, since it appends without looking for existing wrappers.
void AqNetwork::wrapAll() {
    // Patterns and curves first so that node and pump wiring finds them; nodes before links so
    // that the links find their end nodes.
    patternList.reserve(engine->patterns().size());
    for (::Pattern* p : engine->patterns()) wrapPattern(p);
    curveList.reserve(engine->curves().size());
    for (::Curve* c : engine->curves()) wrapCurve(c);
    nodeList.reserve(engine->nodes().size());
    for (::Node* n : engine->nodes()) wrapNode(n);
    linkList.reserve(engine->links().size());
    for (::Link* l : engine->links()) wrapLink(l);
    controlList.reserve(engine->controls().size());
    for (::Control* c : engine->controls()) wrapControl(c);
    regionList.reserve(engine->regions().size());
    for (::Region* r : engine->regions()) wrapRegion(r);
}

// Takes all wrappers in `leaving` out of the list in one pass. The maps are not touched: the
// caller erases those entries itself, or they would keep pointers to wrappers that may be gone.
template <typename W>
void AqNetwork::retire(std::vector<std::shared_ptr<W>>& list,
                       const std::unordered_set<const W*>& leaving) {
    if (leaving.empty()) return;
    // The work is done inside the predicate, which runs once per entry, because remove_if leaves
    // unspecified contents behind `kept`: the leaving wrappers can no longer be reached there.
    auto kept = std::remove_if(list.begin(), list.end(), [&leaving](std::shared_ptr<W>& w) {
        if (!leaving.count(w.get())) return false;
        w->detach();
        // With no owner, the wrapper fails the test in owns(), so deleting it a second time
        // returns false.
        w->setNetwork(nullptr);
        return true;
    });
    // With 5 entries and 2 leaving, `kept` stands at position 3 and the difference is 2. A smaller
    // difference means that a wrapper was passed that this list does not hold.
    assert(static_cast<std::size_t>(list.end() - kept) == leaving.size() &&
           "a live wrapper is in its list");
    list.erase(kept, list.end());
}

// The single case goes through the set version, so detaching and the list check exist once.
template <typename W> void AqNetwork::retire(std::vector<std::shared_ptr<W>>& list, W* wrapper) {
    retire(list, std::unordered_set<const W*>{wrapper});
}

// Detaches every wrapper before the lists drop their shared pointers, so one that is still held
// elsewhere lives on without an engine pointer or an owner.
void AqNetwork::retireAll() {
    auto retireList = [](auto& list) {
        for (auto& w : list) {
            w->detach();
            w->setNetwork(nullptr);
        }
        list.clear();
    };
    retireList(nodeList);
    retireList(linkList);
    retireList(patternList);
    retireList(curveList);
    retireList(controlList);
    retireList(regionList);
    // The maps hold raw pointers to the wrappers just released, so they must be emptied together
    // with the lists.
    nodeMap.clear();
    linkMap.clear();
    patternMap.clear();
    curveMap.clear();
    controlMap.clear();
    regionMap.clear();
}

// Empties the network but keeps the engine pointer, so this object stays valid and elements can be
// added to it again.
void AqNetwork::clear() {
    ::Network* net = network();
    // The wrappers let go of their elements before the engine destroys them.
    retireAll();
    net->clear();
    // No store exists until one is set, hence the test. A clear resets the store, whereas an edit
    // goes through discardResults, whose mark loadSnapshot looks for.
    if (resultStore) resultStore->reset();
    // The engine restores the option defaults but keeps the units of the last load; values
    // would then be shown and saved in units that the options no longer name.
    net->units.setUnits(net->options);
}

// Called after nodes or links are added or deleted, because the stored results no longer fit the
// network. From then on loadSnapshot raises for every period but -1. Without a store nothing
// happens.
void AqNetwork::discardResults() {
    if (resultStore) resultStore->discardForEdit();
}

// Gives null when no shared_ptr holds this object, where shared_from_this would throw. The listing
// methods pass the result on as the owner of what they return.
std::shared_ptr<const void> AqNetwork::self() const { return weak_from_this().lock(); }

// The gate of the delete methods: null, a wrapper of another network, a retired wrapper and a
// detached network all give false. The null test has to come first, since the others read through
// the pointer.
bool AqNetwork::owns(const AqElement* element) const {
    return element && element->network() == this && element->isAttached() && isValid();
}

// ---------------------------------------------------------------------------------------------
// Wrapping

void AqNetwork::bindTimePattern(AqDemand* demand) const {
    // Points the demand's wrapper at the wrapper of the pattern its engine record already uses. A
    // record without a pattern, or with one that has no wrapper, is left as it is.
    if (!demand || !demand->isAttached()) return;
    ::Pattern* p = demand->engineDemand()->timePattern;
    auto found = patternMap.find(p);
    if (p && found != patternMap.end()) demand->setTimePattern(found->second);
}

void AqNetwork::bindTimePattern(AqEmitter* emitter) const {
    // A junction without an emitter gives null here, so wrapNode can pass the result of emitter()
    // on unchecked.
    if (!emitter || !emitter->isAttached()) return;
    ::Pattern* p = emitter->engineEmitter()->timePattern;
    auto found = patternMap.find(p);
    if (p && found != patternMap.end()) emitter->setTimePattern(found->second);
}

void AqNetwork::bindTimePattern(AqQualSource* source) const {
    // wrapNode passes on whatever qualSource() returns, so null must be accepted here too.
    if (!source || !source->isAttached()) return;
    ::Pattern* p = source->engineSource()->pattern;
    auto found = patternMap.find(p);
    if (p && found != patternMap.end()) source->setTimePattern(found->second);
}

// Makes the wrapper class that matches the engine's type code; the static_casts rely on that code
// being right. The pattern must not be null, since its type is read at once.
AqPattern* AqNetwork::wrapPattern(::Pattern* pattern) {
    std::shared_ptr<AqPattern> wrapper;
    switch (pattern->type) {
    case ::Pattern::FIXED_PATTERN:
        wrapper = std::make_shared<AqFixedPattern>(static_cast<::FixedPattern*>(pattern));
        break;
    case ::Pattern::VARIABLE_PATTERN:
        wrapper = std::make_shared<AqVariablePattern>(static_cast<::VariablePattern*>(pattern));
        break;
    default: assert(false);
    }
    assert(wrapper != nullptr && "aqObject != nullptr");
    // The raw pointer is taken before the shared one is moved into the list, which leaves
    // `wrapper` empty. The other wrap methods do the same.
    AqPattern* w = wrapper.get();
    w->setUnits(unitsView.get());
    patternList.push_back(std::move(wrapper));
    patternMap[pattern] = w;
    w->setNetwork(this);
    return w;
}

// One wrapper class serves all curve types, so there is no switch here.
AqCurve* AqNetwork::wrapCurve(::Curve* curve) {
    auto wrapper = std::make_shared<AqCurve>(curve);
    AqCurve* w = wrapper.get();
    w->setUnits(unitsView.get());
    curveList.push_back(std::move(wrapper));
    curveMap[curve] = w;
    w->setNetwork(this);
    return w;
}

// Wraps a node and wires its parts to pattern and curve wrappers made earlier. A pattern or curve
// that is not yet in its map stays unwired, without an error.
AqNode* AqNetwork::wrapNode(::Node* node) {
    std::shared_ptr<AqNode> wrapper;
    switch (node->type()) {
    case ::Node::JUNCTION: {
        auto junction = std::make_shared<AqJunction>(static_cast<::Junction*>(node));
        for (AqDemand* d : junction->demands()) bindTimePattern(d);
        bindTimePattern(junction->emitter());
        wrapper = std::move(junction);
        break;
    }
    case ::Node::TANK: {
        auto tank = std::make_shared<AqTank>(static_cast<::Tank*>(node));
        auto curve = curveMap.find(static_cast<::Tank*>(node)->volumeCurve);
        // A tank without a volume curve, or with one that has no wrapper, keeps the wrapper's
        // curve unset.
        if (curve != curveMap.end()) tank->setVolumeCurve(curve->second);
        wrapper = std::move(tank);
        break;
    }
    case ::Node::RESERVOIR: {
        auto reservoir = std::make_shared<AqReservoir>(static_cast<::Reservoir*>(node));
        auto pattern = patternMap.find(static_cast<::Reservoir*>(node)->headPattern);
        // A reservoir without a head pattern looks up null and finds nothing: wrapPattern reads
        // through the pointer before it inserts a key, so null cannot be in the map.
        if (pattern != patternMap.end()) reservoir->setHeadPattern(pattern->second);
        wrapper = std::move(reservoir);
        break;
    }
    default: assert(false);
    }
    assert(wrapper != nullptr && "aqObject != nullptr");
    AqNode* w = wrapper.get();
    // Done after the switch because any kind of node can have a quality source.
    bindTimePattern(w->qualSource());
    w->setUnits(unitsView.get());
    // The node gets the addresses of the maps, not copies, so regions and links wrapped later are
    // visible to it. In wrapAll both maps are still empty at this point.
    w->setRegionMap(&regionMap);
    w->setLinkMap(&linkMap);
    nodeList.push_back(std::move(wrapper));
    nodeMap[node] = w;
    w->setNetwork(this);
    return w;
}

// Wraps a link and wires its end nodes and, for a pump, its patterns and curves. The nodes must be
// wrapped before, or the ends stay unset.
AqLink* AqNetwork::wrapLink(::Link* link) {
    std::shared_ptr<AqLink> wrapper;
    switch (link->type()) {
    case ::Link::PIPE: {
        auto pipe = std::make_shared<AqPipe>(static_cast<::Pipe*>(link));
        // Pipes alone are given the options view; pumps and valves are wrapped without it.
        pipe->setOptions(optionsView.get());
        wrapper = std::move(pipe);
        break;
    }
    case ::Link::PUMP: wrapper = std::make_shared<AqPump>(static_cast<::Pump*>(link)); break;
    case ::Link::VALVE: wrapper = std::make_shared<AqValve>(static_cast<::Valve*>(link)); break;
    default: assert(false);
    }
    assert(wrapper != nullptr && "aqObject != nullptr");
    AqLink* w = wrapper.get();
    // An end that the engine link lacks, or whose node has no wrapper, stays unset.
    auto from = nodeMap.find(link->fromNode);
    // The engine link already has this node as its end, so setFromNode just records the wrapper:
    // the adjacency sets stay as they are and the engine is not told of a structural change.
    if (link->fromNode && from != nodeMap.end()) w->setFromNode(from->second);
    auto to = nodeMap.find(link->toNode);
    if (link->toNode && to != nodeMap.end()) w->setToNode(to->second);
    // A pump refers to up to two patterns and two curves. Each is wired on its own, so one that is
    // missing does not hold back the others.
    if (link->type() == ::Link::PUMP) {
        auto* pump = static_cast<::Pump*>(link);
        auto* pumpWrapper = static_cast<AqPump*>(w);
        auto speed = patternMap.find(pump->speedPattern);
        if (pump->speedPattern && speed != patternMap.end())
            pumpWrapper->setSpeedPattern(speed->second);
        auto efficiency = curveMap.find(pump->efficCurve);
        if (pump->efficCurve && efficiency != curveMap.end())
            pumpWrapper->setEfficiencyCurve(efficiency->second);
        auto cost = patternMap.find(pump->costPattern);
        if (pump->costPattern && cost != patternMap.end())
            pumpWrapper->setCostPattern(cost->second);
        auto head = curveMap.find(pump->pumpCurve.curve);
        // The head curve belongs to the pump curve's own wrapper, so that one must exist before
        // the curve can be set on it.
        if (pumpWrapper->pumpCurve() && pump->pumpCurve.curve && head != curveMap.end())
            pumpWrapper->pumpCurve()->setCurve(head->second);
    }
    w->setUnits(unitsView.get());
    linkList.push_back(std::move(wrapper));
    linkMap[link] = w;
    w->setNetwork(this);
    return w;
}

// The map is keyed by the engine pointer, not the name, so controls that share a name each keep
// their own wrapper.
AqControl* AqNetwork::wrapControl(::Control* control) {
    auto wrapper = std::make_shared<AqControl>(control);
    AqControl* w = wrapper.get();
    w->setUnits(unitsView.get());
    controlList.push_back(std::move(wrapper));
    controlMap[control] = w;
    w->setNetwork(this);
    return w;
}

AqRegion* AqNetwork::wrapRegion(::Region* region) {
    // Called just for its exception when the network is detached.
    network();
    std::shared_ptr<AqRegion> wrapper;
    switch (region->type()) {
    case ::Region::WATER_DISTRIBUTION:
        wrapper = std::make_shared<AqWaterDistributionArea>(
            static_cast<::WaterDistributionArea*>(region));
        break;
    case ::Region::DISTRICT_METERING:
        wrapper =
            std::make_shared<AqDistrictMeteringArea>(static_cast<::DistrictMeteringArea*>(region));
        break;
    case ::Region::PRESSURE_MANAGEMENT:
        wrapper = std::make_shared<AqPressureManagementArea>(
            static_cast<::PressureManagementArea*>(region));
        break;
    case ::Region::VIRTUAL:
        wrapper = std::make_shared<AqVirtualDistrict>(static_cast<::VirtualDistrict*>(region));
        break;
    case ::Region::SERVICE:
        wrapper = std::make_shared<AqServiceArea>(static_cast<::ServiceArea*>(region));
        break;
    default: assert(false);
    }
    assert(wrapper != nullptr && "aqObject != nullptr");
    AqRegion* w = wrapper.get();
    // The units convert the region's flows; the network itself the wrapper reaches as its owner.
    w->setUnits(unitsView.get());
    regionList.push_back(std::move(wrapper));
    regionMap[region] = w;
    w->setNetwork(this);
    return w;
}

// ---------------------------------------------------------------------------------------------
// Adding

// What loading gives every element in place of the unset marker: the matching option, in
// internal units. Python's wrappers store internal values whether or not a file was loaded, so
// the option is converted with the current factors either way. A new junction keeps an empty
// demand list: its first add_demand is then its only demand category, and becomes its primary
// demand, instead of following a zero category that loading would have copied in.
void AqNetwork::fillUnsetValues(::Node* node) const {
    // Options are in user units and dividing by the factor makes them internal: with a factor of
    // 2, a minimum pressure of 30 is stored as 15.
    const double pressureFactor = engine->ucf(Units::PRESSURE);
    if (node->type() == ::Node::JUNCTION) {
        auto* junction = static_cast<::Junction*>(node);
        // Only a field still holding the marker is filled, so a value the engine set on creation
        // is kept.
        if (junction->minimumPressure == UNSET_VALUE)
            junction->minimumPressure = engine->option(Options::MINIMUM_PRESSURE) / pressureFactor;
        if (junction->fullPressure == UNSET_VALUE)
            junction->fullPressure = engine->option(Options::SERVICE_PRESSURE) / pressureFactor;
    } else if (node->type() == ::Node::TANK) {
        auto* tank = static_cast<::Tank*>(node);
        // The bulk coefficient is copied without conversion, unlike the pressures above. The
        // length factor in the next line is set in any case, not just when unset.
        if (tank->bulkCoeff == UNSET_VALUE) tank->bulkCoeff = engine->option(Options::BULK_COEFF);
        tank->lengthFactor = engine->ucf(Units::LENGTH);
    }
}

// Only pipes have these coefficients, so pumps and valves return at once. All four are copied from
// the options without conversion.
void AqNetwork::fillUnsetValues(::Link* link) const {
    if (link->type() != ::Link::PIPE) return;
    auto* pipe = static_cast<::Pipe*>(link);
    if (pipe->leakCoeff1 == UNSET_VALUE) pipe->leakCoeff1 = engine->option(Options::LEAKAGE_COEFF1);
    if (pipe->leakCoeff2 == UNSET_VALUE) pipe->leakCoeff2 = engine->option(Options::LEAKAGE_COEFF2);
    if (pipe->bulkCoeff == UNSET_VALUE) pipe->bulkCoeff = engine->option(Options::BULK_COEFF);
    if (pipe->wallCoeff == UNSET_VALUE) pipe->wallCoeff = engine->option(Options::WALL_COEFF);
}

// Throws for an unknown type code, but returns false when the name cannot be written, is taken or
// is refused by the engine. On false nothing was wrapped and the results are kept.
bool AqNetwork::addNode(int nodeType, const std::string& name) {
    ::Network* net = network();
    checkedCode(nodeType, NODE_TYPES, "node type");
    if (!TextUtilities::isWritableName(name)) return false;
    // With duplicates refused first, the findNode after the insertion can return no other node
    // than the new one.
    if (net->findNode(name)) return false;
    if (!net->addElement(Element::NODE, nodeType, name)) return false;
    ::Node* node = net->findNode(name);
    // Must come before wrapNode and any later read, so that Python does not see the unset marker
    // as a pressure or a coefficient.
    fillUnsetValues(node);
    wrapNode(node);
    discardResults();
    return true;
}

bool AqNetwork::addLink(int linkType, const std::string& name) {
    ::Network* net = network();
    checkedCode(linkType, LINK_TYPES, "link type");
    if (!TextUtilities::isWritableName(name)) return false;
    if (net->findLink(name)) return false;
    if (!net->addElement(Element::LINK, linkType, name)) return false;
    ::Link* link = net->findLink(name);
    fillUnsetValues(link);
    // Only ends that the engine link already has are wired here; the others are attached later
    // through setFromNode and setToNode.
    wrapLink(link);
    discardResults();
    return true;
}

bool AqNetwork::addPattern(int patternType, const std::string& name) {
    ::Network* net = network();
    checkedCode(patternType, PATTERN_TYPES, "pattern type");
    // Patterns and curves also refuse a name that InputFields::isNone recognises; nodes, links,
    // controls and regions do not have this test.
    if (!TextUtilities::isWritableName(name) || InputFields::isNone(name)) return false;
    if (net->findPattern(name)) return false;
    if (!net->addElement(Element::PATTERN, patternType, name)) return false;
    wrapPattern(net->findPattern(name));
    // The results are kept, since nothing refers to the new pattern yet.
    return true;
}

bool AqNetwork::addCurve(int curveType, const std::string& name) {
    ::Network* net = network();
    checkedCode(curveType, CURVE_TYPES, "curve type");
    if (!TextUtilities::isWritableName(name) || InputFields::isNone(name)) return false;
    if (net->findCurve(name)) return false;
    if (!net->addElement(Element::CURVE, curveType, name)) return false;
    wrapCurve(net->findCurve(name));
    return true;
}

bool AqNetwork::addControl(int controlType, const std::string& name) {
    ::Network* net = network();
    checkedCode(controlType, CONTROL_TYPES, "control type");
    if (!TextUtilities::isWritableName(name)) return false;
    // Controls may share a name, as the input file allows; the name table keeps the newest, so
    // the new control is the last of the list.
    if (!net->addElement(Element::CONTROL, controlType, name)) return false;
    wrapControl(net->controls().back());
    return true;
}

bool AqNetwork::addRegion(int regionType, const std::string& name) {
    ::Network* net = network();
    // A new region type needs no constant in these sources, but it does need its own case in
    // wrapRegion.
    checkedCode(regionType, AqRegion::REGION_TYPE_COUNT, "region type");
    if (!TextUtilities::isWritableName(name)) return false;
    if (net->findRegion(name)) return false;
    if (!net->addElement(Element::REGION, regionType, name)) return false;
    wrapRegion(net->findRegion(name));
    return true;
}

// ---------------------------------------------------------------------------------------------
// Deleting

void AqNetwork::removeLinkWrapper(AqLink* link) {
    // The map entry goes first, because its key comes from the wrapper and retire() takes the
    // engine pointer away.
    linkMap.erase(link->engineLink());
    retire(linkList, link);
}

bool AqNetwork::deleteLink(AqLink* link) {
    ::Network* net = network();
    // A null, foreign or already deleted link gives false rather than an exception; a detached
    // network has thrown before this.
    if (!owns(link)) return false;
    net->removeLink(link->engineLink());
    removeLinkWrapper(link);
    discardResults();
    return true;
}

// Deletes the node together with its links, since a link must have both ends. The order is:
// attached links, the engine node, then the wrappers.
bool AqNetwork::deleteNode(AqNode* node) {
    ::Network* net = network();
    if (!owns(node)) return false;
    // Each link goes through deleteLink, so its engine element and its wrapper disappear together.
    for (AqLink* link : node->adjacentLinks()) deleteLink(link);
    ::Node* engineNode = node->engineNode();
    // Any link the engine still counts as attached goes with the node; keep its wrapper in step.
    std::vector<AqLink*> leftOver;
    // Collected before removeNode, because the engine node cannot be asked for its links
    // afterwards.
    for (::Link* l : engineNode->adjacentLinkList()) {
        auto found = linkMap.find(l);
        if (found != linkMap.end()) leftOver.push_back(found->second);
    }
    net->removeNode(engineNode);
    for (AqLink* link : leftOver) removeLinkWrapper(link);
    // The engine has removed the node by now, so engineNode serves just as a map key and is not
    // read through.
    nodeMap.erase(engineNode);
    retire(nodeList, node);
    discardResults();
    return true;
}

bool AqNetwork::deletePattern(AqPattern* pattern, const AqElement*) {
    ::Network* net = network();
    if (!owns(pattern)) return false;
    ::Pattern* enginePattern = static_cast<::Pattern*>(pattern->engineElement());
    // The engine may refuse the removal. The map and the list change only after it agrees, so on
    // false the wrapper stays attached and usable.
    if (!net->removePattern(enginePattern)) return false;
    // The pointer was saved before the removal, since retire() in the next line detaches the
    // wrapper it came from.
    patternMap.erase(enginePattern);
    retire(patternList, pattern);
    return true;
}

bool AqNetwork::deleteCurve(AqCurve* curve, const AqElement*) {
    ::Network* net = network();
    if (!owns(curve)) return false;
    ::Curve* engineCurve = static_cast<::Curve*>(curve->engineElement());
    // As with patterns, a refusal by the engine leaves the curve and its wrapper untouched.
    if (!net->removeCurve(engineCurve)) return false;
    curveMap.erase(engineCurve);
    retire(curveList, curve);
    return true;
}

bool AqNetwork::deleteControl(AqControl* control) {
    ::Network* net = network();
    if (!owns(control)) return false;
    ::Control* engineControl = static_cast<::Control*>(control->engineElement());
    // This call has no result to test, so an owned control counts as deleted from here on.
    net->removeControl(engineControl);
    controlMap.erase(engineControl);
    retire(controlList, control);
    return true;
}

bool AqNetwork::deleteRegion(AqRegion* region) {
    ::Network* net = network();
    if (!owns(region)) return false;
    // Filled by the engine, which may remove more than the region asked for: if two others go with
    // it, the list has three entries and three wrappers are retired.
    std::vector<::Region*> removed;
    net->removeRegion(region->engineRegion(), removed);
    // Every removed region's wrapper goes, so none is left pointing at a removed region.
    std::unordered_set<const AqRegion*> leaving;
    for (::Region* r : removed) {
        auto found = regionMap.find(r);
        // Skipping a region without a wrapper keeps `leaving` limited to wrappers that are in the
        // list, as retire() expects.
        if (found == regionMap.end()) continue;
        leaving.insert(found->second);
        // The wrapper is read out of the entry in the line before, since erasing makes `found`
        // invalid.
        regionMap.erase(found);
    }
    retire(regionList, leaving);
    return true;
}

AqNode* AqNetwork::nodeWrapper(::Node* node) const { return wrapperOf(nodeMap, node); }

// Returns null for a region without a wrapper, where nodeWrapper throws, so callers must test the
// result.
AqRegion* AqNetwork::regionWrapper(::Region* region) const {
    auto found = regionMap.find(region);
    return found == regionMap.end() ? nullptr : found->second;
}

// ---------------------------------------------------------------------------------------------
// Lookups

AqNode* AqNetwork::node(const std::string& name) const {
    // An unknown name comes back from the engine as null, which wrapperOf reports as out_of_range.
    // The other lookups by name work the same way.
    return wrapperOf(nodeMap, network()->findNode(name));
}
AqLink* AqNetwork::link(const std::string& name) const {
    return wrapperOf(linkMap, network()->findLink(name));
}
AqPattern* AqNetwork::pattern(const std::string& name) const {
    return wrapperOf(patternMap, network()->findPattern(name));
}
AqCurve* AqNetwork::curve(const std::string& name) const {
    return wrapperOf(curveMap, network()->findCurve(name));
}
AqControl* AqNetwork::control(const std::string& name) const {
    // Where several controls share a name, this finds the newest, the one the name table keeps;
    // the others can be reached by index.
    return wrapperOf(controlMap, network()->findControl(name));
}
AqRegion* AqNetwork::region(const std::string& name) const {
    return wrapperOf(regionMap, network()->findRegion(name));
}

AqNode* AqNetwork::node(int index) const {
    // The index counts in the engine's list, not in nodeList, and the engine pointer found there
    // leads to the wrapper.
    return wrapperOf(nodeMap, engineAt(network()->nodes(), index));
}
AqLink* AqNetwork::link(int index) const {
    return wrapperOf(linkMap, engineAt(network()->links(), index));
}
AqPattern* AqNetwork::pattern(int index) const {
    return wrapperOf(patternMap, engineAt(network()->patterns(), index));
}
AqCurve* AqNetwork::curve(int index) const {
    return wrapperOf(curveMap, engineAt(network()->curves(), index));
}
AqControl* AqNetwork::control(int index) const {
    return wrapperOf(controlMap, engineAt(network()->controls(), index));
}
AqRegion* AqNetwork::region(int index) const {
    return wrapperOf(regionMap, engineAt(network()->regions(), index));
}

// ---------------------------------------------------------------------------------------------
// Counting and listing

int AqNetwork::count(int elementType) const {
    ::Network* net = network();
    // Asks the engine, while the counts by subtype below go through the wrapper lists.
    return net->count(checkedCode(elementType, ELEMENT_TYPES, "element type"));
}

int AqNetwork::countNodes(int t) const {
    network();
    checkedCode(t, NODE_TYPES, "node type");
    // An unknown code has thrown by now, so 0 means that the network has no node of this type.
    return countOf(nodeList, [t](const AqNode& n) { return n.type() == t; });
}
int AqNetwork::countLinks(int t) const {
    network();
    checkedCode(t, LINK_TYPES, "link type");
    return countOf(linkList, [t](const AqLink& l) { return l.type() == t; });
}
int AqNetwork::countPatterns(int t) const {
    network();
    checkedCode(t, PATTERN_TYPES, "pattern type");
    return countOf(patternList, [t](const AqPattern& p) { return p.type() == t; });
}
int AqNetwork::countCurves(int t) const {
    network();
    checkedCode(t, CURVE_TYPES, "curve type");
    return countOf(curveList, [t](const AqCurve& c) { return c.type() == t; });
}
int AqNetwork::countControls(int t) const {
    network();
    checkedCode(t, CONTROL_TYPES, "control type");
    return countOf(controlList, [t](const AqControl& c) { return c.type() == t; });
}
int AqNetwork::countRegions(int t) const {
    network();
    checkedCode(t, AqRegion::REGION_TYPE_COUNT, "region type");
    return countOf(regionList, [t](const AqRegion& r) { return r.type() == t; });
}

AqIntVector AqNetwork::indexes(int elementType) const {
    network();
    // Taking the common base class lets one lambda serve all six lists.
    auto all = [](const AqElement&) { return true; };
    // checkedCode lets six codes through and five are named below, so default stands for regions
    // and not for a bad code.
    switch (checkedCode(elementType, ELEMENT_TYPES, "element type")) {
    case AqElement::NODE: return indexesOf(nodeList, all, self());
    case AqElement::LINK: return indexesOf(linkList, all, self());
    case AqElement::PATTERN: return indexesOf(patternList, all, self());
    case AqElement::CURVE: return indexesOf(curveList, all, self());
    case AqElement::CONTROL: return indexesOf(controlList, all, self());
    default: return indexesOf(regionList, all, self());
    }
}

// For a network of a junction, a tank and a junction, asking for junctions gives the index() of
// the first and the third node.
AqIntVector AqNetwork::nodeIndexes(int t) const {
    network();
    checkedCode(t, NODE_TYPES, "node type");
    return indexesOf(
        nodeList, [t](const AqNode& n) { return n.type() == t; }, self());
}
AqIntVector AqNetwork::linkIndexes(int t) const {
    network();
    checkedCode(t, LINK_TYPES, "link type");
    return indexesOf(
        linkList, [t](const AqLink& l) { return l.type() == t; }, self());
}
AqIntVector AqNetwork::patternIndexes(int t) const {
    network();
    checkedCode(t, PATTERN_TYPES, "pattern type");
    return indexesOf(
        patternList, [t](const AqPattern& p) { return p.type() == t; }, self());
}
AqIntVector AqNetwork::curveIndexes(int t) const {
    network();
    checkedCode(t, CURVE_TYPES, "curve type");
    return indexesOf(
        curveList, [t](const AqCurve& c) { return c.type() == t; }, self());
}
AqIntVector AqNetwork::controlIndexes(int t) const {
    network();
    checkedCode(t, CONTROL_TYPES, "control type");
    return indexesOf(
        controlList, [t](const AqControl& c) { return c.type() == t; }, self());
}
AqIntVector AqNetwork::regionIndexes(int t) const {
    network();
    checkedCode(t, AqRegion::REGION_TYPE_COUNT, "region type");
    return indexesOf(
        regionList, [t](const AqRegion& r) { return r.type() == t; }, self());
}

int AqNetwork::indexOf(int elementType, const std::string& name) const {
    ::Network* net = network();
    return net->indexOf(checkedCode(elementType, ELEMENT_TYPES, "element type"), name);
}

// Returns a copy of the list as it is now, so nodes added later do not appear in it. The other
// listings behave alike.
AqNodeVector AqNetwork::nodes() const {
    network();
    return AqNodeVector(rawPointers(nodeList), self());
}
AqLinkVector AqNetwork::links() const {
    network();
    return AqLinkVector(rawPointers(linkList), self());
}
AqPatternVector AqNetwork::patterns() const {
    network();
    return AqPatternVector(rawPointers(patternList), self());
}
AqCurveVector AqNetwork::curves() const {
    network();
    return AqCurveVector(rawPointers(curveList), self());
}
AqControlVector AqNetwork::controls() const {
    network();
    return AqControlVector(rawPointers(controlList), self());
}
AqRegionVector AqNetwork::regions() const {
    network();
    return AqRegionVector(rawPointers(regionList), self());
}

// ---------------------------------------------------------------------------------------------
// Options, units, results, demand spreading

AqOptions* AqNetwork::options() const {
    // The view belongs to this network; the caller gets a plain pointer and must not delete it.
    network();
    return optionsView.get();
}

double AqNetwork::ucf(int quantity) const {
    network();
    return unitsView->factor(checkedQuantity(quantity));
}

std::string AqNetwork::getUnits(int quantity) const {
    network();
    return unitsView->name(checkedQuantity(quantity));
}

// Selects the period that the wrappers' result getters read. Period -1 passes both tests, so it is
// accepted even without stored results or after an edit.
void AqNetwork::loadSnapshot(int period) {
    ::Network* net = network();
    // Tested before the range, so that an edited network is named as the reason instead of a bad
    // index.
    if (resultStore && resultStore->discardedForEdit() && period != -1)
        throw StaleObjectError(RESULTS_OF_EDITED_NETWORK);
    const std::size_t stored = resultStore ? resultStore->periodCount() : 0;
    // With 24 stored periods, 0 to 23 pass and 24 throws. Without a store the count is 0, so every
    // period but -1 is refused. The sign is tested before the cast to an unsigned type.
    if (period != -1 && (period < 0 || static_cast<std::size_t>(period) >= stored))
        throw std::out_of_range("invalid vector<T> subscript");
    net->setResultIndex(period);
}

namespace {

// Null entries are passed over and a node given twice counts once, because the result is a set.
std::unordered_set<::Node*> engineNodesOf(const AqNetwork& owner,
                                          const std::vector<AqNode*>& skipped) {
    std::unordered_set<::Node*> out;
    for (AqNode* n : skipped) {
        if (!n) continue;
        // A deleted node's wrapper has no owner any more, so it is refused here as well.
        if (n->network() != &owner)
            throw std::invalid_argument("a skipped node belongs to another network");
        out.insert(n->engineNode());
    }
    return out;
}

// A demand to spread over nodes, in internal units; one that is no number, or overflows there,
// would give every node a demand that a save refuses.
double internalDemand(double total, const AqUnits& units) {
    // User units are divided by the flow factor: a total of 100 with a factor of 4 becomes 25.
    const double internal = checkedNumber(total, TextUtilities::Range::ANY, "distributed demand") /
                            units.factor(AqUnits::FLOW);
    // Checked again because a finite total can overflow in the division: 1e308 with a factor of
    // 0.1 is beyond the range of a double.
    return checkedNumber(internal, TextUtilities::Range::ANY,
                         "distributed demand " + TextUtilities::numberText(total) +
                             " in internal units");
}

} // namespace

// Both the skipped nodes and the total are checked before the engine is called, so an exception
// leaves all demands as they were. A demand record the engine adds here gets its wrapper when the
// junction's demands() is next called.
bool AqNetwork::overrideDistribute(double total, const std::vector<AqNode*>& skipped) {
    ::Network* net = network();
    const std::unordered_set<::Node*> skip = engineNodesOf(*this, skipped);
    return net->overrideDistribute(internalDemand(total, *unitsView), skip);
}

bool AqNetwork::additiveDistribute(double total, const std::vector<AqNode*>& skipped) {
    ::Network* net = network();
    const std::unordered_set<::Node*> skip = engineNodesOf(*this, skipped);
    // Takes the same checks and the same conversion as overrideDistribute; the two differ just in
    // the engine method called.
    return net->additiveDistribute(internalDemand(total, *unitsView), skip);
}

// ---------------------------------------------------------------------------------------------
// Chains and trees

AqTreeNodeVector AqNetwork::findTrees() const {
    ::Network* net = network();
    // One forest is shared by all returned roots, so the engine's tree nodes live as long as any
    // of them is held.
    auto forest = std::make_shared<AqTreeNode::Forest>();
    forest->trees = ::findTrees(*net);
    forest->network = self();
    // Bound by reference on purpose: the address of each tree node is the key below, and the
    // address of a copy would match nothing.
    for (const ::TreeNode& t : forest->trees->nodes()) {
        auto found = nodeMap.find(t.node());
        if (found == nodeMap.end()) continue;
        forest->wrappers.emplace(&t, found->second);
        // Holding shared ownership keeps a node's wrapper alive, though detached, if the node is
        // deleted while a tree is still in use.
        forest->held.push_back(found->second->shared_from_this());
    }
    std::vector<AqTreeNode> roots;
    roots.reserve(forest->trees->roots().size());
    // Each root receives its own shared pointer to the forest, so a single root can outlive the
    // returned vector.
    for (const ::TreeNode* root : forest->trees->roots()) roots.emplace_back(forest, root);
    return AqTreeNodeVector(std::move(roots), self());
}

AqChainVector AqNetwork::findChains() const {
    ::Network* net = network();
    std::vector<AqChain> chains;
    // Every engine chain becomes a list of wrappers in the same order.
    for (const ::Chain& chain : ::findChains(*net)) {
        std::vector<AqElement*> path;
        path.reserve(chain.size());
        for (::Element* e : chain) {
            // A chain mixes nodes and links under their common base class, so the cast decides
            // which map to search.
            if (auto* n = dynamic_cast<::Node*>(e)) {
                // An element without a wrapper throws here, whereas findTrees passes over such
                // nodes.
                path.push_back(wrapperOf(nodeMap, n));
            } else if (auto* l = dynamic_cast<::Link*>(e)) {
                path.push_back(wrapperOf(linkMap, l));
            }
        }
        // Each chain gets the owner as well as the vector, so a chain taken out of the vector
        // carries it too.
        chains.emplace_back(std::move(path), self());
    }
    return AqChainVector(std::move(chains), self());
}

} // namespace AqNetwork
