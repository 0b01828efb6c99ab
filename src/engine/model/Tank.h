// A tank is a storage node whose water level rises and falls with its net inflow: cylindrical
// (by its diameter) or shaped by a volume curve, between a minimum and a maximum level.
#pragma once

#include <cmath>
#include <string>

#include "Constants.h"
#include "Node.h"
#include "TankMixing.h"

class Curve;

class Tank final : public Node {
public:
    explicit Tank(const std::string& name);

    // True for its volume curve and its quality source's pattern.
    bool refersTo(Element* other) override;
    int type() const override { return TANK; }
    void convertUnits(Network* network) override;
    void initialize(Network* network) override;
    void setFixedGrade() override { fixedGrade = true; }
    // Checks the levels against the shape before a run; throws NetworkError 231 or 225.
    void validate() override;
    bool isReactive() const override { return bulkCoeff != 0.0; }
    bool isFull() const override { return head >= maximumHead; }
    bool isEmpty() const override { return minimumHead >= head; }
    // Closed for a flow that would carry the tank past a limit it is on or has reached, and for
    // every flow once its net inflow would carry it across its whole range within a second.
    bool isClosed(double flow) override;
    double getVolume() const override { return volume; }

    double findVolume(double h) const; // ft^3 held at head h (ft)
    double findHead(double v) const;   // ft at volume v (ft^3)
    void updateArea();
    // Moves the volume on by dt seconds of net inflow and sets the head. Within the limits the
    // volume follows the inflow exactly; what the tank cannot hold spills, and what it does not
    // hold it does not give: a tank that reaches or passes a limit stands on it.
    void updateVolume(int dt);
    // Seconds until the volume reaches v, to the nearest second; -1 when it never does at the
    // present net inflow.
    int timeToVolume(double v) const;
    // Whole seconds until the tank reaches the limit its net inflow drives it to (at least 1);
    // -1 when it is on that limit, standing, would cross its whole range within a second, or
    // never gets there.
    int timeToLimit() const;
    // A net inflow no larger than what the tank's closed links carry moves nothing. Inline: the
    // tank's own steps and every level control ask it at every time point.
    bool isStanding() const { return std::fabs(outflow) <= closedLinkFlow + STANDING_FLOW; }
    // Ends the hold of a limit the tank has left; called at time points that no tank set.
    void releaseLimit();
    // A new time point is to be solved: whether the tank can move water is asked afresh.
    void beginTimePoint() { standsClosed = false; }

    enum LimitState { NO_LIMIT, AT_MAXIMUM, AT_MINIMUM };

    double initialHead = 0.0; // ft
    double minimumHead = 0.0; // ft
    double maximumHead = 0.0; // ft
    double diameter = 0.0;    // ft, of a cylindrical tank
    // ft^3 at the minimum head as the input or the user gave it; 0 means the volume below the
    // minimum level. This is what is saved and shown, so that a saved tank loads the same.
    double givenMinimumVolume = 0.0;
    double bulkCoeff = UNSET_VALUE; // bulk reaction rate coefficient, per day as given
    Curve* volumeCurve = nullptr;   // volume against level in user units; null: cylindrical
    TankMixing mixing;
    double minimumVolume = 0.0; // ft^3, at the minimum head, as the run uses it
    double maximumVolume = 0.0; // ft^3, at the maximum head
    double volume = 0.0;        // ft^3
    double area = 0.0;          // ft^2, current surface area
    double lengthFactor = 1.0;  // the LENGTH unit factor, to read the volume curve
    double pastHead = 0.0;      // ft, at the previous time step
    double pastVolume = 0.0;    // ft^3
    double pastOutflow = 0.0;   // cfs
    // The limit reached since the last time point that no tank set. Until then the links that
    // would carry the tank past it stay closed, even once it has moved off it: a tank that
    // refilled or re-emptied at every event of every other tank would bring the clock down to
    // one second.
    int32_t limitReached = NO_LIMIT;
    bool onLimit = false;        // head held on that limit until the net inflow turns
    double closedLinkFlow = 0.0; // cfs, carried by its closed links at the last solve
    // The net inflow of a solution of this time point would have carried the tank across its
    // whole range within a second: no step can stop it on either limit, so for the rest of the
    // time point every link closes on it and it stands where it is.
    bool standsClosed = false;

private:
    // cfs; a net inflow this small beside what closed links carry is no inflow at all
    static constexpr double STANDING_FLOW = 1e-6;

    // A net inflow (cfs) that would carry the tank across its whole range in less than a second.
    bool crossesRangeInASecond(double netInflow) const {
        return maximumVolume - minimumVolume < std::fabs(netInflow);
    }

    // Surface area at head h from the volume curve's slope there.
    double curveArea(double h) const;
};
