// A link wrapper is Python's view of one engine link (pipe, pump or valve): its end nodes, size,
// initial and current status, and the results of the selected reporting period.
#pragma once

#include "AqElement.h"

class Link;

namespace AqNetwork {

class AqNode;

class AqLink : public AqElement {
public:
    enum LinkType : int { PIPE, PUMP, VALVE };
    // The values equal the engine's link status codes.
    enum LinkStatus : int { LINK_CLOSED, LINK_OPEN, VALVE_ACTIVE, TEMP_CLOSED };

    explicit AqLink(::Link* link);

    virtual LinkType type() const = 0;

    ::Link* engineLink() const;

    AqNode* fromNode() const { return from; }
    // Holds the given node and makes its engine node the link's start node, moving the link
    // between the engine nodes' adjacency sets. Null leaves the end as it is: a link always has
    // both ends.
    void setFromNode(AqNode* node);
    AqNode* toNode() const { return to; }
    void setToNode(AqNode* node);

    bool reportFlag() const;
    void setReportFlag(bool flag);
    // Status setters refuse (std::invalid_argument) a code outside the four statuses.
    LinkStatus initStatus() const;
    void setInitStatus(LinkStatus status);
    double diameter() const; // DIAMETER
    // A pipe's or valve's minor-loss factor follows its diameter and coefficient, as on loading.
    void setDiameter(double value);
    double lossCoefficient() const;
    void setLossCoefficient(double value);
    // Read: the status of the selected reporting period. Write: the status the link has now.
    LinkStatus status() const;
    void setStatus(LinkStatus status);

    // Results of the selected reporting period, already in user units.
    double flow() const;
    double leakage() const;
    double headLoss() const;
    double quality() const;

protected:
    // Scale of a minor-loss factor from internal to user diameter units: 1 / factor(DIAMETER)^4.
    double lossFactorScale() const;

private:
    enum class End { FROM, TO };
    void moveEnd(End end, AqNode* node);
    // Gives a pipe or valve the minor-loss factor of this coefficient and internal diameter, or
    // refuses `value` (std::invalid_argument) when that factor overflows.
    void setMinorLoss(double coefficient, double diameter, double value, const char* what);

    AqNode* from = nullptr;
    AqNode* to = nullptr;
};

} // namespace AqNetwork
