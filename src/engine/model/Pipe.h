// A pipe carries water with friction along its length and minor losses at its fittings; it may
// hold a check valve that stops reverse flow, lose water through leaks in its wall, and react
// with the water it carries (bulk and wall reactions).
#pragma once

#include <cmath>
#include <string>

#include "Constants.h"
#include "Link.h"

class Pipe : public Link {
public:
    explicit Pipe(const std::string& name);

    int type() const override { return PIPE; }
    std::string typeStr() const override { return "Pipe"; }
    void convertUnits(Network* network) override;
    bool isReactive() const override;
    void setInitFlow() override;
    void setInitStatus(int status) override;
    void setInitSetting(double setting) override;
    void setResistance(Network* network) override;
    double getVelocity() const override {
        const double a = area();
        return a > 0.0 ? std::fabs(flow) / a : 0.0;
    }
    double getReynolds(double flow, double viscosity) const override;
    double getResistance() const override { return resistance; }
    double getUnitHeadLoss() const override {
        return length > 0.0 ? std::fabs(headLoss) * 1000.0 / length : 0.0;
    }
    double getSetting(Network* network) const override;
    // The setting in user units, when the head-loss model's kind is known: a Darcy-Weisbach
    // roughness is a length, given back in the unit it was entered in (lengthUcf).
    double roughnessSetting(bool darcyWeisbach, double lengthUcf) const {
        return darcyWeisbach ? roughness * lengthUcf * 1000.0 : roughness;
    }
    // The network's head-loss model option names Darcy-Weisbach.
    static bool usesDarcyWeisbach(const Network* network);
    void findHeadLoss(Network* network, double flow) override;
    bool canLeak() const override { return leakCoeff1 > 0.0; }
    double findLeakage(Network* network, double pressureHead, double& slope) override;
    bool changeStatus(int newStatus, bool makeChange, const std::string& reason,
                      std::ostream& log) override;
    void warnReversedFlow(Network* network, double tolerance) override;
    double getVolume() const override;

    bool hasCheckValve = false;
    double length = 0.0;             // ft
    double roughness = 0.0;          // C (H-W), ft of absolute roughness (D-W) or n (C-M)
    double resistance = 0.0;         // set by the head-loss model; its unit depends on the model
    double lossFactor = 0.0;         // s^2/ft^5, minor loss = lossFactor * flow^2
    double leakCoeff1 = UNSET_VALUE; // as the leakage model reads it, in user units
    double leakCoeff2 = UNSET_VALUE;
    double bulkCoeff = UNSET_VALUE; // bulk reaction rate coefficient, as given
    double wallCoeff = UNSET_VALUE; // wall reaction rate coefficient, as given
    double massTransferCoeff = 0.0; // ft/s; kept for the object model only

    // The last flow magnitude whose friction power the head-loss model worked out, and that
    // power (|flow|^0.852 for Hazen-Williams): a new set of link statuses is checked at the flows
    // the last trial ended with, so the same power is asked for again. -1 before any.
    double frictionFlow = -1.0; // cfs
    double frictionPower = 0.0;
};
