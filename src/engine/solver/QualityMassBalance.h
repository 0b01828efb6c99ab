// Mass totals of the water-quality constituent over a run: what entered, left, reacted and is
// stored, so the run can report how well mass was conserved.
#pragma once

#include <ostream>

class QualityMassBalance {
public:
    // Starts a run's balance with the mass stored in the network (pipes and tanks).
    void init(double mass);

    // Writes the balance in millions of mass units and the percent imbalance.
    void report(std::ostream& out) const;

    double initialMass = 0.0; // internal quality units * ft^3
    double massIn = 0.0;      // internal quality units * ft^3
    double massOut = 0.0;     // internal quality units * ft^3
    double massReacted = 0.0; // internal quality units * ft^3
    double finalMass = 0.0;   // internal quality units * ft^3
};
