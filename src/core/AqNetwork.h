// The object model of one engine network: Python reaches every element of a network through it.
// It holds one wrapper for every node, link, pattern, curve, control and region, in lists that
// mirror the engine's and in maps from engine element to wrapper, and offers the operations that
// add, delete, look up, count and list elements, read options and units, and choose the
// reporting period that the element result getters read.
//
// Lifetimes: an AqNetwork is shared between its project and the Python objects that refer to it.
// When the project destroys the engine elements it describes (clear, load, force_load,
// force_run_simulation), the project detaches it and builds a new one on the next request; a
// detached AqNetwork no longer points at any engine object and every use of it raises
// StaleObjectError. So an old Python reference stays safe to hold and fails clearly when used.
// For the same reason wrappers are shared: the network holds the wrapper of every live element,
// and Python objects and lists hold the wrappers they refer to. A deleted element's wrapper is
// detached and let go of; it stays a valid object while Python holds it (and raises
// StaleObjectError when used), and goes with the last holder.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "AqChain.h"
#include "AqObject.h"
#include "AqOptions.h"
#include "AqTreeNode.h"
#include "AqUnits.h"
#include "AqVector.h"

class Control;
class Curve;
class Link;
class EpsResultStore;
class Network;
class Node;
class Pattern;
class Region;

namespace AqNetwork {

class AqControl;
class AqCurve;
class AqDemand;
class AqElement;
class AqEmitter;
class AqLink;
class AqNode;
class AqPattern;
class AqQualSource;
class AqRegion;

using AqIntVector = AqVector<int32_t>;
using AqNodeVector = AqVector<AqNode*>;
using AqLinkVector = AqVector<AqLink*>;
using AqPatternVector = AqVector<AqPattern*>;
using AqCurveVector = AqVector<AqCurve*>;
using AqControlVector = AqVector<AqControl*>;
using AqRegionVector = AqVector<AqRegion*>;

class AqNetwork : public AqNetworkObject, public std::enable_shared_from_this<AqNetwork> {
public:
    using NodeMap = std::map<::Node*, AqNode*>;
    using LinkMap = std::map<::Link*, AqLink*>;
    using PatternMap = std::map<::Pattern*, AqPattern*>;
    using CurveMap = std::map<::Curve*, AqCurve*>;
    using ControlMap = std::map<::Control*, AqControl*>;
    using RegionMap = std::map<::Region*, AqRegion*>;

    explicit AqNetwork(::Network* network);
    ~AqNetwork() override;
    AqNetwork(const AqNetwork&) = delete;
    AqNetwork& operator=(const AqNetwork&) = delete;

    bool isValid() const { return engine != nullptr; }
    // The engine elements are gone: every wrapper, the options and the units let go of them.
    void detach();
    // The engine network; raises StaleObjectError once detached.
    ::Network* network() const;

    void clear();
    // The store of the project's run results: clearing the network makes them stale too, since
    // they describe elements that no longer exist.
    void setResultStore(::EpsResultStore* store) { resultStore = store; }

    // Kind and type codes are range-checked (std::invalid_argument, Python ValueError). An
    // add fails (false, nothing added) when the engine refuses, the name is already used by an
    // element of that kind, or the input file could not carry the name (AqElement::acceptsName).
    bool addNode(int nodeType, const std::string& name);
    bool addLink(int linkType, const std::string& name);
    bool addPattern(int patternType, const std::string& name);
    bool addCurve(int curveType, const std::string& name);
    bool addControl(int controlType, const std::string& name);
    bool addRegion(int regionType, const std::string& name);

    // Deleting a wrapper that is null, stale or of another network returns false and changes
    // nothing. The owner argument of the pattern and curve deletes is not used.
    bool deleteNode(AqNode* node);
    bool deleteLink(AqLink* link);
    bool deletePattern(AqPattern* pattern, const AqElement* owner);
    bool deleteCurve(AqCurve* curve, const AqElement* owner);
    bool deleteControl(AqControl* control);
    bool deleteRegion(AqRegion* region);

    // Lookups that miss raise std::out_of_range "invalid map<K, T> key" (Python IndexError).
    AqNode* node(const std::string& name) const;
    AqLink* link(const std::string& name) const;
    AqPattern* pattern(const std::string& name) const;
    AqCurve* curve(const std::string& name) const;
    AqControl* control(const std::string& name) const;
    AqRegion* region(const std::string& name) const;
    AqNode* node(int index) const;
    AqLink* link(int index) const;
    AqPattern* pattern(int index) const;
    AqCurve* curve(int index) const;
    AqControl* control(int index) const;
    AqRegion* region(int index) const;

    // Element kind codes: 0 for a code outside 0 to 5.
    int count(int elementType) const;
    int countNodes(int nodeType) const;
    int countLinks(int linkType) const;
    int countPatterns(int patternType) const;
    int countCurves(int curveType) const;
    int countControls(int controlType) const;
    int countRegions(int regionType) const;
    AqIntVector indexes(int elementType) const;
    AqIntVector nodeIndexes(int nodeType) const;
    AqIntVector linkIndexes(int linkType) const;
    AqIntVector patternIndexes(int patternType) const;
    AqIntVector curveIndexes(int curveType) const;
    AqIntVector controlIndexes(int controlType) const;
    AqIntVector regionIndexes(int regionType) const;
    int indexOf(int elementType, const std::string& name) const;

    // New lists holding the network's own wrappers; each keeps this network alive.
    AqNodeVector nodes() const;
    AqLinkVector links() const;
    AqPatternVector patterns() const;
    AqCurveVector curves() const;
    AqControlVector controls() const;
    AqRegionVector regions() const;

    AqOptions* options() const;
    AqUnits* units() const { return unitsView.get(); }
    int option(AqOptions::IndexOption o) const { return options()->query(o); }
    double option(AqOptions::ValueOption o) const { return options()->query(o); }
    int option(AqOptions::TimeOption o) const { return options()->query(o); }
    std::string option(AqOptions::StringOption o) const { return options()->query(o); }
    double ucf(int quantity) const;
    std::string getUnits(int quantity) const;

    // The period that the element result getters read; -1 selects none (every result reads 0).
    // A period that the last run did not record raises std::out_of_range "invalid vector<T>
    // subscript" (Python IndexError), so that no missing period reads as a result of zeros.
    void loadSnapshot(int period);

    // `skipped` nodes keep their demand; they must be wrappers of this network.
    bool overrideDistribute(double total, const std::vector<AqNode*>& skipped);
    bool additiveDistribute(double total, const std::vector<AqNode*>& skipped);

    // The roots of the network's tree-shaped parts, and its chains of pipes, in the engine's
    // order; new lists whose entries keep this network object alive (AqTreeNode, AqChain).
    AqTreeNodeVector findTrees() const;
    AqChainVector findChains() const;

    // Makes, wires and registers the wrapper of an engine region just created.
    AqRegion* wrapRegion(::Region* region);
    // The wrapper of an engine node; std::out_of_range "invalid map<K, T> key" when there is
    // none (also for null).
    AqNode* nodeWrapper(::Node* node) const;
    // The wrapper of an engine region; null when there is none.
    AqRegion* regionWrapper(::Region* region) const;
    // Whether `element` is a live wrapper of this network.
    bool owns(const AqElement* element) const;

    // Points a demand, emitter or quality source wrapper at the wrapper of its engine pattern.
    void bindTimePattern(AqDemand* demand) const;
    void bindTimePattern(AqEmitter* emitter) const;
    void bindTimePattern(AqQualSource* source) const;

private:
    ::EpsResultStore* resultStore = nullptr;
    void wrapAll();
    AqPattern* wrapPattern(::Pattern* pattern);
    AqCurve* wrapCurve(::Curve* curve);
    AqNode* wrapNode(::Node* node);
    AqLink* wrapLink(::Link* link);
    AqControl* wrapControl(::Control* control);

    // A new element gets the values that loading gives in place of the unset marker.
    void fillUnsetValues(::Node* node) const;
    void fillUnsetValues(::Link* link) const;

    // Lets the wrappers go: detached, unowned and out of the list, in one pass over the list.
    template <typename W>
    void retire(std::vector<std::shared_ptr<W>>& list, const std::unordered_set<const W*>& leaving);
    template <typename W> void retire(std::vector<std::shared_ptr<W>>& list, W* wrapper);
    void retireAll();
    void removeLinkWrapper(AqLink* link);
    // A node or link was added or deleted: the results of the runs before describe elements by
    // positions that have moved, so they go until the next run.
    void discardResults();
    std::shared_ptr<const void> self() const;

    ::Network* engine;
    std::vector<std::shared_ptr<AqNode>> nodeList;
    std::vector<std::shared_ptr<AqLink>> linkList;
    std::vector<std::shared_ptr<AqPattern>> patternList;
    std::vector<std::shared_ptr<AqCurve>> curveList;
    std::vector<std::shared_ptr<AqControl>> controlList;
    std::vector<std::shared_ptr<AqRegion>> regionList;
    NodeMap nodeMap;
    LinkMap linkMap;
    PatternMap patternMap;
    CurveMap curveMap;
    ControlMap controlMap;
    RegionMap regionMap;
    std::unique_ptr<AqOptions> optionsView;
    std::unique_ptr<AqUnits> unitsView;
};

} // namespace AqNetwork
