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
    QualModel(const QualModel &) = delete;
    QualModel &operator=(const QualModel &) = delete;

    // "CHEMICAL", "TRACE" or "AGE", matched whole and case-sensitively; null for any other text
    // (the network itself makes no model for "NONE").
    static QualModel *create(std::string name);

    virtual bool isReactive() { return false; }
    virtual void init(Network *) {}
    virtual void findMassTransferCoeff(Pipe *) {}
    virtual double reactInPipe(Pipe *, double quality, double /*dt*/) { return quality; }
    virtual double reactInTank(Tank *, double quality, double /*dt*/) { return quality; }
    virtual double tracerMassAdded(Node *, double /*volume*/) { return 0.0; }

    int32_t type; // one of QualModelType (the QUAL_TYPE option codes)
};

// A dissolved chemical that may react in the bulk water and at the pipe wall.
class ChemModel : public QualModel {
public:
    ChemModel() : QualModel(CHEM) {}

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

    Node *traceNode = nullptr;
};

// The time the water has spent in the network.
class AgeModel : public QualModel {
public:
    AgeModel() : QualModel(AGE) {}
};
