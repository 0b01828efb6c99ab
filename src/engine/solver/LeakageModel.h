// A leakage model gives the water a pipe loses through its wall at a given pressure, with the
// derivative the solver needs: a power law of pressure (POWER) or fixed-and-variable-area
// discharge (FAVAD). The network owns at most one, chosen by the LEAKAGE_MODEL option.
#pragma once

#include <string>

class LeakageModel {
public:
    LeakageModel() = default;
    virtual ~LeakageModel() = default;
    LeakageModel(const LeakageModel&) = delete;
    LeakageModel& operator=(const LeakageModel&) = delete;

    // "POWER" or "FAVAD", matched whole and case-sensitively; null for any other text
    // (the network itself makes no model for "NONE").
    static LeakageModel* create(std::string name, double lengthFactor, double flowFactor);

    // Leakage (cfs) of a pipe of the given length (ft) at a pressure head (ft) with the pipe's
    // two leak coefficients. The gradient receives half of d(leakage)/d(pressure) (ft^2/s), the
    // share of each of the pipe's two end nodes. No pressure, no leakage.
    virtual double findFlow(double coeff1, double coeff2, double length, double pressureHead,
                            double& gradient) = 0;

    double lengthFactor = 1.0; // user length units per ft
    double flowFactor = 1.0;   // user flow units per cfs
};

// Q = c1 * p^c2 per 1000 user length units, in user flow units, with p in user pressure units.
class PowerLeakageModel : public LeakageModel {
public:
    PowerLeakageModel(double lengthFactor, double flowFactor);
    double findFlow(double coeff1, double coeff2, double length, double pressureHead,
                    double& gradient) override;

    double pressureFactor; // user pressure units per ft of head (psi or m)
};

// Orifice discharge through leaks of fixed area (c1) and of area growing with pressure (c2).
class FavadLeakageModel : public LeakageModel {
public:
    explicit FavadLeakageModel(double lengthFactor);
    double findFlow(double coeff1, double coeff2, double length, double pressureHead,
                    double& gradient) override;
};
