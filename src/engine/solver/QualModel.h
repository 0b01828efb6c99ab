// A quality model says what the water-quality value of the network means and how it changes
// while water stands in pipes and tanks: a reacting chemical ("CHEMICAL"), the share of water
// coming from one trace node ("TRACE"), or the age of the water ("AGE").
#pragma once

#include <cstdint>
#include <string>

class Network;
class Node;
class Pipe;
class Tank;

class QualModel {
public:
    enum QualModelType { AGE = 1, TRACE = 2, CHEM = 3 };

    explicit QualModel(int32_t type) : type(type) {}
    virtual ~QualModel() = 0;
    QualModel(const QualModel&) = delete;
    QualModel& operator=(const QualModel&) = delete;

    // "CHEMICAL", "TRACE" or "AGE", matched whole and case-sensitively; null for any other text
    // (the network itself makes no model for "NONE").
    static QualModel* create(std::string name);

    virtual bool isReactive() { return false; }
    virtual void init(Network*) {}
    virtual void findMassTransferCoeff(Pipe*) {}
    virtual double reactInPipe(Pipe*, double quality, double /*dt*/) { return quality; }
    // Whether reactInPipe over dt takes every quality c >= 0 in the pipe to scale * c + shift,
    // as one closed form for the whole pipe; false when the change depends on c otherwise.
    // Called after findMassTransferCoeff for the pipe.
    virtual bool findLinearReaction(Pipe*, double /*dt*/, double& scale, double& shift) {
        scale = 1.0;
        shift = 0.0;
        return true;
    }
    virtual double reactInTank(Tank*, double quality, double /*dt*/) { return quality; }
    virtual double tracerMassAdded(Node*, double /*volume*/) { return 0.0; }

    // Internal quality values: a concentration of 1 mg/L, one percent of traced water and one
    // hour of age are each 28.317 (the reciprocal of the reporting factor 0.0353145).
    static constexpr double PER_USER_UNIT = 28.317;
    static constexpr double FULL_TRACE = 100.0 * PER_USER_UNIT;

    int32_t type; // one of QualModelType (the QUAL_TYPE option codes)
};

// A dissolved chemical that may react in the bulk water and at the pipe wall.
class ChemModel : public QualModel {
public:
    ChemModel() : QualModel(CHEM) {}

    bool isReactive() override { return reactive; }
    // Takes the reaction orders, limits and fluid properties from the network's options.
    void init(Network* nw) override;
    void findMassTransferCoeff(Pipe* pipe) override;
    double reactInPipe(Pipe* pipe, double quality, double dt) override;
    // First-order bulk (without a limiting concentration) and wall reactions scale the quality.
    bool findLinearReaction(Pipe* pipe, double dt, double& scale, double& shift) override;
    double reactInTank(Tank* tank, double quality, double dt) override;

    // Rate of change (internal units per second) of the bulk water at quality c, for a rate
    // coefficient k (per second) of order n.
    double findBulkRate(double k, double n, double c) const;
    // Rate of change (internal units per second) from the reaction at the wall of a pipe of
    // diameter d (ft), for a coefficient k (per second) of order n, at quality c.
    double findWallRate(double k, double d, double n, double c) const;

    bool reactive = false;
    double diffusivity = 1.3e-8;    // ft^2/s, molecular diffusivity of the chemical
    double viscosity = 0.000011;    // ft^2/s, kinematic viscosity of the water
    double schmidt = 0.0;           // viscosity / diffusivity
    double pipeOrder = 1.0;         // bulk reaction order in pipes
    double tankOrder = 1.0;         // bulk reaction order in tanks
    double wallOrder = 1.0;         // wall reaction order
    double massTransferCoeff = 0.0; // ft/s, of the pipe last prepared for reaction
    double pipeUcf = 1.0;           // unit factor of the bulk rate in pipes
    double tankUcf = 1.0;           // unit factor of the bulk rate in tanks
    double cLimit = 0.001;          // limiting concentration (internal units)
};

// The percentage of the water at each point that came from the trace node.
class TraceModel : public QualModel {
public:
    TraceModel() : QualModel(TRACE) {}

    // Finds the trace node and marks it as the source of all traced water.
    void init(Network* nw) override;
    double tracerMassAdded(Node* node, double volume) override;

    Node* traceNode = nullptr; // null when the options name no node of the network
};

// The time the water has spent in the network.
class AgeModel : public QualModel {
public:
    AgeModel() : QualModel(AGE) {}

    bool isReactive() override { return true; }
    double reactInPipe(Pipe* pipe, double quality, double dt) override;
    // Water ages by the step, whatever its age.
    bool findLinearReaction(Pipe* pipe, double dt, double& scale, double& shift) override;
    double reactInTank(Tank* tank, double quality, double dt) override;
};
