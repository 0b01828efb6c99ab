// A demand model says how much of its required demand a junction receives at a given pressure:
// all of it (FIXED), what the constrained re-solves allow (CONSTRAINED), or a share that rises
// with pressure between the junction's minimum and full-service pressures (POWER, LOGISTIC).
#pragma once

#include <string>

class Junction;

class DemandModel {
public:
    explicit DemandModel(double exponent) : exponent(exponent) {}
    virtual ~DemandModel() = 0;
    DemandModel(const DemandModel&) = delete;
    DemandModel& operator=(const DemandModel&) = delete;

    // "FIXED", "CONSTRAINED", "POWER" or "LOGISTIC", matched whole and case-sensitively;
    // null for any other text.
    static DemandModel* create(std::string name, double exponent);

    // Demand (cfs) delivered at a pressure head (ft); gradient receives d(demand)/d(pressure)
    // (ft^2/s). The base delivers the full demand.
    virtual double findDemand(Junction* junction, double pressureHead, double& gradient);

    // True when the junction cannot get its demand and has been fixed at its minimum pressure.
    virtual bool isPressureDeficient(Junction* junction);

    double exponent; // pressure exponent of the demand-pressure relation
};

class FixedDemandModel : public DemandModel {
public:
    FixedDemandModel() : DemandModel(0.0) {}
};

// The delivered demand is whatever the hydraulic simulator has lowered it to; junctions below
// their minimum pressure are held there as fixed-grade nodes for the re-solve.
class ConstrainedDemandModel : public DemandModel {
public:
    ConstrainedDemandModel() : DemandModel(0.0) {}
    double findDemand(Junction* junction, double pressureHead, double& gradient) override;
    bool isPressureDeficient(Junction* junction) override;
};

class PowerDemandModel : public DemandModel {
public:
    explicit PowerDemandModel(double exponent) : DemandModel(exponent) {}
    double findDemand(Junction* junction, double pressureHead, double& gradient) override;
};

// An S-shaped curve that delivers about 1% of the demand at the minimum pressure and about 99%
// at the full-service pressure.
class LogisticDemandModel : public DemandModel {
public:
    explicit LogisticDemandModel(double exponent) : DemandModel(exponent) {}
    double findDemand(Junction* junction, double pressureHead, double& gradient) override;

    double a = 0.0; // 1/ft, slope of the curve's argument, from the last junction evaluated
    double b = 0.0; // offset of the curve's argument, from the last junction evaluated
};
