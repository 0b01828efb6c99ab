// A link carries water between two nodes of the network: a pipe, a pump or a valve. The base
// class holds what every link has (end nodes, size, status and setting, the flow and head loss of
// the current solution, stored results) and the operations the hydraulic solver calls on it.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "Constants.h"
#include "Element.h"
#include "RecordAllocator.h"

class MemPool;
class Network;
class Node;
struct LinkEpsRecord;

class Link : public Element {
public:
    enum LinkType { PIPE, PUMP, VALVE };
    enum LinkStatus { LINK_CLOSED, LINK_OPEN, VALVE_ACTIVE, TEMP_CLOSED };

    // Status words, indexed by LinkStatus.
    static const char* const statusWords[4];

    explicit Link(const std::string& name);
    ~Link() override;

    // A pipe (0), pump (1) or valve (2) built in the pool; null for any other code or when the
    // pool cannot serve it.
    static Link* create(int type, const std::string& name, MemPool* pool);

    // True for either end node, so that a node cannot be removed under the link.
    bool refersTo(Element* other) override;

    virtual int type() const = 0;
    virtual std::string typeStr() const = 0;
    virtual void convertUnits(Network* network) = 0;
    // A setting given in user units (a control's, say) in the link's internal units.
    virtual double convertSetting(Network* network, double setting);
    virtual void validate(Network* network);
    virtual bool isReactive() const;
    virtual void initialize(bool initFlows);
    virtual void setInitFlow();
    virtual void setInitStatus(int status);
    virtual void setInitSetting(double setting);
    virtual void setResistance(Network* network);
    virtual double getVelocity() const;                              // ft/s
    virtual double getReynolds(double flow, double viscosity) const; // flow in cfs, ft^2/s
    virtual double getResistance() const;
    virtual double getUnitHeadLoss() const;
    // The current setting in user units.
    virtual double getSetting(Network* network) const;
    // Sets headLoss and headLossGradient at the given flow (cfs).
    virtual void findHeadLoss(Network* network, double flow) = 0;
    // Adds a time step of dt seconds to a pump's energy account; the power drawn (kW).
    virtual double updateEnergyUsage(Network* network, int dt);
    virtual bool canLeak() const;
    // Leakage (cfs) at a pressure head (ft); slope receives its derivative share.
    virtual double findLeakage(Network* network, double pressureHead, double& slope);
    virtual bool isPRV() const;
    virtual bool isPSV() const;
    virtual bool isConstHP() const;
    // The link's own status logic, from its flow (cfs) and end heads (ft).
    virtual void updateStatus(double flow, double startHead, double endHead);
    // Controls change a link through these; with makeChange false they only say whether the
    // request would change anything. The reason is written to the log when the change is made.
    virtual bool changeStatus(int newStatus, bool makeChange, const std::string& reason,
                              std::ostream& log);
    virtual bool changeSetting(double newSetting, bool makeChange, const std::string& reason,
                               std::ostream& log);
    virtual void warnReversedFlow(Network* network, double tolerance);
    virtual void applyControlPattern(std::ostream& log);
    virtual double getVolume() const; // ft^3

    // "    Pipe P1 status changed from OPEN to CLOSED", for the solver's status trace.
    std::string statusChangeText(int oldStatus) const;

    // Results of the period chosen by the result index; 0 when there is no such period.
    double resultFlow() const;
    double resultLeakage() const;
    double resultHeadLoss() const;
    double resultQuality() const;
    int resultStatus() const;

    bool report = false;
    Node* fromNode = nullptr;          // flow is positive from this node...
    Node* toNode = nullptr;            // ...to this one
    int32_t initialStatus = LINK_OPEN; // LinkStatus at the start of a run
    double diameter = 0.0;             // ft
    double lossCoeff = 0.0;            // minor-loss coefficient K, dimensionless
    double initialSetting = 1.0;       // setting at the start of a run, internal units
    int32_t status = LINK_CLOSED;      // current LinkStatus
    double flow = 0.0;                 // cfs
    double leakage = 0.0;              // cfs
    double headLoss = 0.0;             // ft, in the flow direction
    double headLossGradient = 0.0;     // s/ft^2, d(head loss)/d(flow)
    double setting = 0.0;              // current setting, internal units
    double quality = 0.0;              // internal concentration units, average over the link

    // One per stored reporting period; kept with the records, in the results store's memory.
    std::vector<LinkEpsRecord*, RecordAllocator<LinkEpsRecord*>> results;
    int32_t resultIndex = -1; // period read by the result getters

    // Minor-loss factor (s^2/ft^5) of a loss coefficient k at a diameter (ft).
    static double minorLossFactor(double k, double diameter);

protected:
    static constexpr double CLOSED_FLOW = 1e-6; // cfs standing for no flow in a closed link

    // Cross-section area (ft^2) of a circle of the link's diameter.
    double area() const { return diameter * PI * diameter * 0.25; }
    // Reynolds number of a flow (cfs) through a bore of the link's diameter; 0 without a bore.
    double reynoldsNumber(double q, double viscosity) const;
    // Writes "\n    " and the reason, the line every change made by a control leaves.
    static void logChange(std::ostream& log, const std::string& reason);

private:
    const LinkEpsRecord* currentResult() const;
};
