// A pipe wrapper views an engine pipe: length, roughness (scaled by the head-loss model in use),
// minor loss, leakage and reaction coefficients.
#pragma once

#include "AqLink.h"

class Pipe;

namespace AqNetwork {

class AqOptions;

class AqPipe : public AqLink {
public:
    explicit AqPipe(::Pipe* pipe);

    LinkType type() const override { return PIPE; }
    void setOptions(AqOptions* value) { options = value; }

    ::Pipe* enginePipe() const;

    double length() const; // LENGTH
    void setLength(double value);
    // Under the head-loss model "D-W" (exactly) the roughness is a length in thousandths of the
    // user length unit; under any other model it passes unchanged.
    double roughness() const;
    void setRoughness(double value);
    double lossFactor() const; // loss-factor scale
    void setLossFactor(double value);
    double leakCoefficient1() const;
    void setLeakCoefficient1(double value);
    double leakCoefficient2() const;
    void setLeakCoefficient2(double value);
    double bulkCoefficient() const;
    void setBulkCoefficient(double value);
    double wallCoefficient() const;
    void setWallCoefficient(double value);
    double massTransferCoefficient() const;
    void setMassTransferCoefficient(double value);

private:
    double roughnessScale() const;

    AqOptions* options = nullptr;
};

} // namespace AqNetwork
