// A network holds one water distribution model: its elements (nodes, links, time patterns,
// curves, controls, regions), the title, units, options, message log, the model objects that the
// simulators use, and the memory pool in which every element lives.
#pragma once

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Element.h"
#include "Errors.h"
#include "IRegionNetwork.h"
#include "MemPool.h"
#include "Options.h"
#include "QualityMassBalance.h"
#include "Units.h"

class Control;
class Curve;
class DemandModel;
class HeadLossModel;
class LeakageModel;
class Link;
class Node;
class Pattern;
class QualModel;
class Region;

class Network : public IRegionNetwork, public IErrorObserver {
public:
    Network();
    ~Network();
    Network(const Network&) = delete;
    Network& operator=(const Network&) = delete;

    // Adding, finding and counting
    bool addElement(Element::ElementType kind, int subType, const std::string& name);
    Node* findNode(const std::string& name) const;
    Link* findLink(const std::string& name) const;
    Pattern* findPattern(const std::string& name) const;
    Curve* findCurve(const std::string& name) const;
    Control* findControl(const std::string& name) const;
    Region* findRegion(const std::string& name) const;
    Node* node(int index) const { return nodeList[index]; }
    Link* link(int index) const { return linkList[index]; }
    Pattern* pattern(int index) const { return patternList[index]; }
    Curve* curve(int index) const { return curveList[index]; }
    Control* control(int index) const { return controlList[index]; }
    Region* region(int index) const { return regionList[index]; }
    int count(int kind) const;
    int regionCount() const { return static_cast<int>(regionList.size()); }
    int indexOf(int kind, const std::string& name) const;
    MemPool* memPool() { return pool.get(); }
    std::string stringOption(Options::StringOption option) const {
        return options.stringOption(option);
    }

    // Removing: storage stays in the pool until the network is cleared, except a region's.
    bool removeNode(Node* node);
    bool removeLink(Link* link);
    bool removeCurve(Curve* curve);
    bool removePattern(Pattern* pattern);
    bool removeControl(Control* control);
    // Takes the region out of the network, a district with every district below it (deepest
    // first, each level in list order), and lists the removed regions in `removed`, the region
    // itself first. Its members no longer point at a removed region. The removed regions stay
    // readable until the next removeRegion or clear, which may destroy them (after clearing
    // every node's pointers to them) and reuse their storage.
    bool removeRegion(Region* region, std::vector<Region*>& removed);

    // Whole-network operations
    void clear();
    void convertUnits();
    // The unit options as they stand: what a unit change starts from.
    struct UnitChoice {
        int unitSystem;
        int flowUnits;
        int pressureUnits;
    };
    UnitChoice unitChoice() const;
    // The unit options changed from `before` after the network was converted: the factors
    // follow them, and the curves, whose points are in user units, are rescaled to the new units
    // so that a run reads the same internal values as before. Refused, with false, the unit
    // options put back to `before` and nothing else changed, when a curve has two uses that
    // the change would scale differently; `refusal` then receives the text that names them.
    bool changeUnits(const UnitChoice& before, std::string* refusal = nullptr);
    void generateRegionNodes();
    void setResultIndex(int period);
    bool additiveDistribute(double total, const std::unordered_set<Node*>& skipped);
    bool overrideDistribute(double total, const std::unordered_set<Node*>& skipped);
    void writeTitle(std::ostream& out) const;

    // Checks made before every run; throws the error that ends the run's initialisation.
    bool validate();
    bool validateNodes();
    bool validateLinks();
    bool checkValveConnections();
    bool checkIsolatedNodes();

    // Model factories, called when a simulator opens.
    bool createHeadLossModel();
    bool createDemandModel();
    bool createLeakageModel();
    bool createQualModel();

    // Unit conversion and option shortcuts for the element classes.
    double ucf(Units::Quantity q) const { return units.factor(q); }
    std::string unitsLabel(Units::Quantity q) const { return units.label(q); }
    int option(Options::IndexOption o) const { return options.indexOption(o); }
    double option(Options::ValueOption o) const { return options.valueOption(o); }
    int option(Options::TimeOption o) const { return options.timeOption(o); }
    std::string option(Options::StringOption o) const { return options.stringOption(o); }

    // A node or link was added or removed, or a link's end node changed: whatever was sized for
    // the old structure (the solvers' arrays) must be rebuilt before it is used again.
    void structureChanged() { ++structureRevision; }
    uint64_t revision() const { return structureRevision; }

    // IRegionNetwork
    int linkIndex(Link* link) const override;
    int nodeIndex(Node* node) const override;
    const std::vector<Node*>& nodes() const override { return nodeList; }
    const std::vector<Link*>& links() const override { return linkList; }
    const std::vector<Link*>& boundaryLinks() const override { return boundary; }
    std::unordered_set<Link*> adjacentLinks(Node* node) const override;
    bool allNodesLinked() const override;
    std::vector<Link*> adjacentLinkList(Node* node) const override;

    // IErrorObserver: keeps a copy of every error met while reading or running.
    void onError(HXerror& error) override;

    const std::vector<Pattern*>& patterns() const { return patternList; }
    const std::vector<Curve*>& curves() const { return curveList; }
    const std::vector<Control*>& controls() const { return controlList; }
    const std::vector<Region*>& regions() const { return regionList; }

    std::vector<std::string> title;
    Units units;
    Options options;
    QualityMassBalance qualBalance;
    std::ostringstream msgLog;
    HeadLossModel* headLossModel = nullptr;
    DemandModel* demandModel = nullptr;
    LeakageModel* leakageModel = nullptr; // null when the options ask for none
    QualModel* qualModel = nullptr;       // null when the options ask for none
    std::vector<std::unique_ptr<HXerror>> inputErrors;
    std::vector<std::unique_ptr<HXerror>> otherErrors;

private:
    void shiftIndexOption(Options::IndexOption option, Options::StringOption name, int removed);
    void disableControlsOf(Element* removed);
    void detachFromRegions(Node* node);
    void forgetRegion(Node* node);
    void destroyRemovedRegions();

    std::vector<Node*> nodeList;
    std::vector<Link*> linkList;
    std::vector<Curve*> curveList;
    std::vector<Pattern*> patternList;
    std::vector<Control*> controlList;
    std::vector<Region*> regionList;
    std::unordered_map<std::string, Node*> nodeTable;
    std::unordered_map<std::string, Link*> linkTable;
    std::unordered_map<std::string, Curve*> curveTable;
    std::unordered_map<std::string, Pattern*> patternTable;
    std::unordered_map<std::string, Control*> controlTable;
    std::unordered_map<std::string, Region*> regionTable;
    std::unique_ptr<MemPool> pool;
    std::vector<Link*> boundary;
    // Removed elements keep their storage; their destructors run when the network is cleared.
    std::vector<Element*> removedElements;
    // Regions removed and not yet destroyed.
    std::vector<Region*> removedRegions;
    uint64_t structureRevision = 0;
};
