// A head-loss model turns the flow in a pipe into the friction head lost along it, with the
// loss's derivative with respect to flow that the gradient solver needs. The network owns one,
// chosen by the HEADLOSS_MODEL option: Hazen-Williams, Darcy-Weisbach or Chezy-Manning.
#pragma once

#include <string>

class Pipe;

class HeadLossModel {
public:
    explicit HeadLossModel(double viscosity) : viscosity(viscosity) {}
    virtual ~HeadLossModel() = 0;
    HeadLossModel(const HeadLossModel&) = delete;
    HeadLossModel& operator=(const HeadLossModel&) = delete;

    // "H-W", "D-W" or "C-M", matched whole and case-sensitively; null for any other text.
    static HeadLossModel* create(std::string name, double viscosity);

    // Computes the pipe's resistance, stores it in the pipe and returns it (never above 1e8).
    virtual double setResistance(Pipe* pipe) = 0;

    // Head loss (ft, same sign as the flow) and its gradient (s/ft^2, always > 0) at a flow (cfs).
    virtual void findHeadLoss(Pipe* pipe, double flow, double& headLoss, double& gradient) = 0;

    // Smooth penalty that leaves forward flow almost untouched and makes reverse flow very costly;
    // used by check valves and pumps.
    static void addCheckValvePenalty(double flow, double& headLoss, double& gradient);

    // Head loss of a closed link: a very stiff linear resistance around zero flow.
    static void closedLinkHeadLoss(double flow, double& headLoss, double& gradient);

    // s/ft^2; the smallest gradient of a friction law, so that the solver never divides by zero
    // at (near) zero flow or in a pipe without friction.
    static constexpr double MIN_GRADIENT = 1e-6;

    double viscosity; // ft^2/s, kinematic viscosity of the water
};

// Hazen-Williams: the pipe's roughness is the C factor.
class HW_HeadLossModel : public HeadLossModel {
public:
    // The loss is r |q|^EXPONENT; its gradient holds |q|^POWER, POWER = EXPONENT - 1.
    static constexpr double EXPONENT = 1.852;
    static constexpr double POWER = 0.8520000000000001;

    explicit HW_HeadLossModel(double viscosity) : HeadLossModel(viscosity) {}
    double setResistance(Pipe* pipe) override;
    void findHeadLoss(Pipe* pipe, double flow, double& headLoss, double& gradient) override;
};

// Darcy-Weisbach: the pipe's roughness is the absolute roughness (ft); the friction factor
// follows the flow regime (laminar, transitional, turbulent).
class DW_HeadLossModel : public HeadLossModel {
public:
    explicit DW_HeadLossModel(double viscosity) : HeadLossModel(viscosity) {}
    double setResistance(Pipe* pipe) override;
    void findHeadLoss(Pipe* pipe, double flow, double& headLoss, double& gradient) override;

    // Friction factor and its derivative with respect to |flow| (s/ft^3) outside the laminar
    // range; s is diameter * viscosity (ft^3/s).
    static void findFrictionFactor(double absFlow, double relativeRoughness, double s, double& f,
                                   double& dfdq);
};

// Chezy-Manning: the pipe's roughness is Manning's n.
class CM_HeadLossModel : public HeadLossModel {
public:
    explicit CM_HeadLossModel(double viscosity) : HeadLossModel(viscosity) {}
    double setResistance(Pipe* pipe) override;
    void findHeadLoss(Pipe* pipe, double flow, double& headLoss, double& gradient) override;
};
