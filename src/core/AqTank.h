// A tank wrapper views an engine storage tank: its levels, its shape (a diameter or a volume
// curve), how its water mixes, and the state the simulation has reached.
#pragma once

#include "AqNode.h"

class Tank;

namespace AqNetwork {

class AqCurve;

class AqTank : public AqNode {
public:
    // The values equal the engine's mixing model codes.
    enum MixingModel : int { MIX1, MIX2, FIFO, LIFO };

    explicit AqTank(::Tank* tank);

    NodeType type() const override { return TANK; }

    ::Tank* engineTank() const;

    double initHead() const; // LENGTH
    void setInitHead(double value);
    double minHead() const; // LENGTH
    void setMinHead(double value);
    double maxHead() const; // LENGTH
    void setMaxHead(double value);
    double diameter() const; // LENGTH
    void setDiameter(double value);
    // VOLUME, as given: 0 stands for the volume below the minimum level, which each solver
    // initialisation works out afresh; so the value saved and shown is the one that was given.
    double minVolume() const;
    void setMinVolume(double value);
    double bulkCoefficient() const;
    void setBulkCoefficient(double value);
    AqCurve* volumeCurve() const;
    // Holds the given wrapper (null for none) and points the engine tank at its curve.
    void setVolumeCurve(AqCurve* curve);
    MixingModel mixingModel() const;
    // A code outside the four models raises std::invalid_argument and changes nothing.
    void setMixingModel(MixingModel model);
    double mixingFraction() const;
    void setMixingFraction(double value);

    // The state at the simulation's current time, not the selected reporting period.
    double maxVolume() const;   // VOLUME
    double volume() const;      // VOLUME
    double area() const;        // LENGTH x LENGTH
    double pastHead() const;    // LENGTH
    double pastVolume() const;  // VOLUME
    double pastOutflow() const; // FLOW

private:
    AqCurve* curve = nullptr;
};

} // namespace AqNetwork
